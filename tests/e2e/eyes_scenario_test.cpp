// Pupils stay inside their eyes: on every screen with girls, a finger at the four corners and the
// centre moves each "eyes" node at most its travel (half the smaller side of its size) from where
// it rests, read from the node tree.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "e2e/support/program_run.h"

namespace e2e {
namespace {

// Every "eyes" node of a dump by its path of names and child indices, with its position and size.
void collectEyes(const Event& node, const std::string& path, std::map<std::string, const Event*>& out) {
    if (node.value("name", "") == "eyes") out[path] = &node;
    if (auto it = node.find("children"); it != node.end())
        for (size_t i = 0; i < it->size(); ++i)
            collectEyes((*it)[i], path + "/" + (*it)[i].value("name", "") + "#" + std::to_string(i), out);
}

class EyesScenario : public ::testing::TestWithParam<const char*> {};

TEST_P(EyesScenario, PupilsStayInsideTheirEyesWhereverTheFingerIs) {
    ProgramRun run({"eyes_follow.txt", {"--start", GetParam()}});
    ASSERT_EQ(run.status(), 0) << run.folder();
    std::map<std::string, const Event*> rest;
    const Event restTree = run.dump("rest.json");
    collectEyes(restTree, "", rest);
    ASSERT_GE(rest.size(), 2u) << "both girls' eyes";
    for (int i = 0; i < 5; ++i) {
        std::string name = "p";  // appended, not "p" + ...: GCC 12 warns falsely (-Wrestrict) on that
        name += std::to_string(i);
        name += ".json";
        const Event tree = run.dump(name);
        std::map<std::string, const Event*> now;
        collectEyes(tree, "", now);
        for (const auto& [path, eyes] : rest) {
            ASSERT_TRUE(now.count(path)) << path;
            const Event& moved = *now[path];
            const float travel = 0.5f * std::min((*eyes)["size"][0].get<float>(), (*eyes)["size"][1].get<float>());
            EXPECT_GT(travel, 0.0f) << path << ": the layout gives the eyes no size";
            const float dx = moved["pos"][0].get<float>() - (*eyes)["pos"][0].get<float>();
            const float dy = moved["pos"][1].get<float>() - (*eyes)["pos"][1].get<float>();
            EXPECT_LE(std::sqrt(dx * dx + dy * dy), travel + 0.01f) << path << " at point " << i;
        }
    }
}

// The screens with girls that start by name; each new screen with girls adds its row.
INSTANTIATE_TEST_SUITE_P(Screens, EyesScenario, ::testing::Values("main", "eating", "spa", "makeup", "dressup", "playing", "repairing", "cleaning"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace e2e
