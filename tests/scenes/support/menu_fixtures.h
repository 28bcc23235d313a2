// Small stand-ins for the layout files of the start scene, the splash, the main menu and its
// promotion panel, written into the harness's temporary folder (searched before the real assets),
// and a recorder of what the screens do: scene phases and settings writes with their frames.
// The stand-ins keep only what the screens look up: node names, tags, sizes and the animations
// (the main menu's "title" is 45 frames long at 30 fps, so its call-back waits 1 s, not 1.5 s).
// Depends on: tests/test_support/game_harness.h, engine (director, services).
#pragma once

#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/services/services.h"
#include "test_support/game_harness.h"

namespace menus_test {

inline std::string butterflyNodes() {
    std::string nodes;
    for (int i = 0; i < 12; ++i) {
        // The twelve nodes refer to one butterfly file and lie 70 apart, from x = 60 to 60 + 70 *
        // 11 = 830.
        nodes += R"(,{"type":"layout","file":"butterfly.csb","name":"butterfly)" + std::to_string(i) +
                 R"(","pos":[)" + std::to_string(60 + 70 * i) + R"(,560]})";
    }
    return nodes;
}

// Makes a figure whose root, head and eyes carry the given tags, nested in that order. The action
// tag is written twice, on the root and in the track, because that match is what ties the rotation
// to the root. The body text goes into the JSON unescaped, so it must not contain quotes.
inline std::string girlFile(const char* body, int bodyTag, int headTag, int eyesTag, int actionTag) {
    return R"({"format":"sls-layout","version":1,"root":{"type":"node","name":")" + std::string(body) +
           R"(","tag":)" + std::to_string(bodyTag) + R"(,"actionTag":)" + std::to_string(actionTag) +
           R"(,"children":[{"type":"node","name":"head","tag":)" + std::to_string(headTag) +
           R"(,"pos":[0,100],"children":[{"type":"node","name":"eyes","tag":)" + std::to_string(eyesTag) +
           R"(,"pos":[40,60],"size":[30,10]},{"type":"sprite","name":"headpng","size":[80,80],"children":[
             {"type":"sprite","name":"blink","size":[30,10],"opacity":0}]}]}]},
           "timeline":{"fps":30,"animations":[{"name":"expression","start":0,"end":60}],
           "tracks":[{"actionTag":)" + std::to_string(actionTag) +
           R"(,"property":"rotation","keys":[{"frame":0,"value":0},{"frame":30,"value":2},{"frame":59,"value":0}]}]}})";
}

// The main menu's files, the splash's and the panel's (with both quit dialogs).
inline void writeMenuFixtures(testing_support::GameHarness& h) {
    // The butterflies are spliced in between two pieces of raw text: they follow girl1 with their
    // own leading commas, and the next piece starts with the comma before title. The layout names
    // used here must match the files written below.
    h.writeFile("main.csb", R"({"format":"sls-layout","version":1,"root":{"type":"node","name":"main","size":[960,640],
      "children":[
        {"type":"layout","file":"girl2.csb","name":"girl2","pos":[650,200]},
        {"type":"layout","file":"girl1.csb","name":"girl1","pos":[300,200]})" +
                                 butterflyNodes() + R"(,
        {"type":"sprite","name":"title","pos":[480,520],"size":[300,100]}]},
      "timeline":{"fps":30,"animations":[{"name":"leaf","start":0,"end":30},{"name":"butterfly","start":40,"end":80},
        {"name":"start","start":90,"end":100},{"name":"title","start":100,"end":145},{"name":"ball","start":150,"end":160},
        {"name":"light","start":170,"end":180}],"tracks":[]}})");
    // The four numbers are easily swapped: they are the tags of body, head and eyes, then the
    // action tag.
    h.writeFile("girl1.csb", girlFile("body", 78, 83, 84, 1101));
    h.writeFile("girl2.csb", girlFile("bodybg", 108, 110, 117, 1201));
    // The animations have names and lengths but no tracks: fly lasts 20 frames, about 0.67 s, in
    // which the timeline moves nothing.
    h.writeFile("butterfly.csb", R"({"format":"sls-layout","version":1,"root":{"type":"node","name":"butterfly"},
      "timeline":{"fps":30,"animations":[{"name":"fly","start":0,"end":20},{"name":"idle","start":30,"end":60}],"tracks":[]}})");
    // 60 frames at 30 a second make this animation 2 s long.
    h.writeFile("splashLandQuillbrook.csb", R"({"format":"sls-layout","version":1,"root":{"type":"node","name":"splash","size":[960,640]},
      "timeline":{"fps":30,"animations":[{"name":"timeLineSN","start":0,"end":60}],"tracks":[]}})");
    // The folder is part of the name: two effects lie under particles/ and two at the top level.
    h.writeParticleFile("particles/onPodium.plist");
    h.writeParticleFile("particles/title.plist");
    h.writeParticleFile("complitionExplosion.plist");
    h.writeParticleFile("clickingEffect.plist");

    // The panel: "ad" is opaque only at the end of "adIncoming"; the notice slides up into view.
    h.writeFile("mainAd.csb", R"({"format":"sls-layout","version":1,"root":{"type":"node","name":"mainAd","size":[960,640],
      "children":[
        {"type":"sprite","name":"ad","actionTag":1901,"pos":[480,330],"size":[400,300],"opacity":0,"children":[
           {"type":"sprite","name":"cross","pos":[380,280],"size":[40,40]}]},
        {"type":"sprite","name":"newImg","pos":[880,520],"size":[150,150],"children":[
           {"type":"sprite","name":"newAppImages","pos":[0,0],"size":[20,20]}]},
        {"type":"sprite","name":"privacyBtn","pos":[905,52],"size":[60,60]},
        {"type":"sprite","name":"modal","actionTag":1902,"pos":[480,-260],"size":[640,420],"children":[
           {"type":"sprite","name":"cross","pos":[610,390],"size":[40,40]},
           {"type":"sprite","name":"link","pos":[13,220],"size":[200,30]},
           {"type":"sprite","name":"btnOk","pos":[320,70],"size":[120,50]}]}]},
      "timeline":{"fps":60,"animations":[{"name":"adIncoming","start":0,"end":20},{"name":"adOutGoing","start":30,"end":50},
        {"name":"policyInComing","start":60,"end":84},{"name":"policyOutGoing","start":90,"end":114}],
      "tracks":[{"actionTag":1901,"property":"opacity","keys":[{"frame":0,"value":0},{"frame":20,"value":255},
                  {"frame":30,"value":255},{"frame":50,"value":0}]},
                {"actionTag":1902,"property":"position","keys":[{"frame":60,"value":[480,-260]},{"frame":84,"value":[480,320]},
                  {"frame":90,"value":[480,320]},{"frame":114,"value":[480,-260]}]}]}})");
    // Shared by both quit dialogs, whose text node must therefore carry the action tag 2002. It is
    // a fragment without outer braces: the text around it supplies the comma before and the
    // closing brace after. The dialog moves from y = 870 to 320 in 24 / 60 = 0.4 s and back in 18
    // / 60 = 0.3 s.
    const std::string dialogTimeline = R"("timeline":{"fps":60,"animations":[{"name":"exitIn","start":0,"end":24},{"name":"exitOut","start":30,"end":48}],
      "tracks":[{"actionTag":2002,"property":"position","keys":[{"frame":0,"value":[480,870]},{"frame":24,"value":[480,320]},
                 {"frame":30,"value":[480,320]},{"frame":48,"value":[480,870]}]}]})";
    h.writeFile("exitMenu.csb", R"({"format":"sls-layout","version":1,"root":{"type":"node","name":"exit","size":[960,640],
      "children":[{"type":"sprite","name":"text","actionTag":2002,"pos":[480,870],"size":[560,360],"children":[
        {"type":"sprite","name":"yes","pos":[150,90],"size":[120,60]},{"type":"sprite","name":"no","pos":[410,90],"size":[120,60]}]}]},)" +
                                     dialogTimeline + "}");
    // Keeps the text, yes and no nodes of exitMenu.csb and adds rateus and the two nodes exitAd_0
    // and exitAd_1.
    h.writeFile("exitMenuLand.csb", R"({"format":"sls-layout","version":1,"root":{"type":"node","name":"exit","size":[960,640],
      "children":[{"type":"sprite","name":"text","actionTag":2002,"pos":[480,870],"size":[560,360],"children":[
        {"type":"sprite","name":"rateus","pos":[280,40],"size":[120,40]},
        {"type":"sprite","name":"yes","pos":[150,90],"size":[120,60]},{"type":"sprite","name":"no","pos":[410,90],"size":[120,60]},
        {"type":"sprite","name":"exitAd_0","pos":[150,230],"size":[200,200]},
        {"type":"sprite","name":"exitAd_1","pos":[410,230],"size":[200,200]}]}]},)" +
                                         dialogTimeline + "}");
}

// Scene phases and settings writes, each with the frame it happened in.
class FlowRecorder {
public:
    struct Phase {
        std::string scene;
        engine::ScenePhase phase;
        // The director's frame count at the time of the call, so the difference between two
        // entries is a duration in frames.
        uint64_t frame;
    };
    // Holds its own key and value, so an entry stays as it was when the setting is written again.
    struct Write {
        std::string key;
        engine::SettingValue value;
        uint64_t frame;
    };

    // Both observers capture this, so the recorder must stay at its address while it is hooked in.
    // Writes and phases from before its construction are not in the lists.
    FlowRecorder() {
        engine::Director::getInstance().setSceneObserver([this](engine::Scene& scene, engine::ScenePhase phase) {
            phases.push_back({scene.getName(), phase, engine::Director::getInstance().getFrameCount()});
        });
        engine::Services::settings().setObserver([this](const engine::SettingWrite& w) {
            writes.push_back({w.key, w.value, engine::Director::getInstance().getFrameCount()});
        });
    }
    // Empty functions take the observers off, since a later event would otherwise call into a
    // destroyed object. The settings service may be gone before the recorder is, hence the check.
    ~FlowRecorder() {
        engine::Director::getInstance().setSceneObserver({});
        if (engine::Services::hasSettings()) engine::Services::settings().setObserver({});
    }

    // The frame of the first phase of that scene, or -1.
    long frameOf(const std::string& scene, engine::ScenePhase phase) const {
        // Searched from the oldest entry, so a scene that is shown twice gives its first frame.
        for (const Phase& p : phases)
            if (p.scene == scene && p.phase == phase) return long(p.frame);
        return -1;
    }
    // Keeps the order of the writes and repeats a key for each time it was written.
    std::vector<std::string> writtenKeys() const {
        std::vector<std::string> keys;
        for (const Write& w : writes) keys.push_back(w.key);
        return keys;
    }

    std::vector<Phase> phases;
    // Public so that a test can clear it and compare just the writes from then on, without losing
    // the phases.
    std::vector<Write> writes;
};

}  // namespace menus_test
