// The selector list: removal by index (last record moves into the slot) and by group.
#include <gtest/gtest.h>

#include "bridge_fixture.h"

namespace bridge::test {
namespace {

// Records named "r0", "r1", ... in the given groups; returns the names left, in list order.
std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& r : NDKHelper::getSelectorList()) out.push_back(r.getName());
    return out;
}

class SelectorList : public BridgeTest {
protected:
    // Record i gets the name "r" + i and the group groups[i]. Since names() returns the whole
    // list, the expected values hold only if it was empty before.
    void fill(const std::vector<std::string>& groups) {
        target = addReceiver();
        for (size_t i = 0; i < groups.size(); ++i)
            NDKHelper::AddSelector(groups[i], std::to_string(i).insert(0, 1, 'r'), &Receiver::onFirst, target.get());
    }
    // AddSelector is handed only the raw pointer; this member holds a reference to the receiver
    // while the test runs.
    engine::RefPtr<Receiver> target;
};

TEST_F(SelectorList, RemoveAtIndexMovesTheLastRecordIntoTheSlot) {
    fill({"g", "g", "g", "g"});
    NDKHelper::RemoveAtIndex(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"r0", "r3", "r2"}));
    // Index 2 is now the last record, so it is dropped and no other record moves.
    NDKHelper::RemoveAtIndex(2);
    EXPECT_EQ(names(), (std::vector<std::string>{"r0", "r3"}));
    NDKHelper::RemoveAtIndex(2);  // past the end: ignored
    EXPECT_EQ(names(), (std::vector<std::string>{"r0", "r3"}));
}

struct GroupCase {
    const char* label;
    std::vector<std::string> groups;
    std::string removed;
    std::vector<std::string> left;
};

class GroupRemoval : public SelectorList, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupRemoval, RemovesExactlyThatGroup) {
    fill(GetParam().groups);
    NDKHelper::RemoveSelectorsInGroup(GetParam().removed);
    EXPECT_EQ(names(), GetParam().left);
}

// The order in left comes from the slot filling. In includes_the_last, removing r0 can bring r4,
// also in g1, into slot 0, so a forward scan must look at that slot again: r4 goes, r3 takes its
// place, then r2 is dropped from the end, leaving r3, r1.
INSTANTIATE_TEST_SUITE_P(
    Bridge, GroupRemoval,
    ::testing::Values(
        GroupCase{"no_such_group", {"a", "b"}, "c", {"r0", "r1"}},
        GroupCase{"case_sensitive", {"AdSelectors"}, "adselectors", {"r0"}},
        GroupCase{"includes_the_last", {"g1", "g2", "g1", "g3", "g1"}, "g1", {"r3", "r1"}},
        GroupCase{"middle_ones", {"a", "g", "g", "b"}, "g", {"r0", "r3"}},
        GroupCase{"all_of_it", {"g", "g", "g"}, "g", {}},
        GroupCase{"empty_list", {}, "g", {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SelectorList, PrintSelectorListJoinsGroupAndNameAndChangesNothing) {
    fill({"bannerSel", "AdSelectors"});
    // Group and name are joined without a separator: "bannerSel" and "r0" give "bannerSelr0".
    EXPECT_EQ(NDKHelper::PrintSelectorList(), (std::vector<std::string>{"bannerSelr0", "AdSelectorsr1"}));
    EXPECT_EQ(names(), (std::vector<std::string>{"r0", "r1"}));
}

}  // namespace
}  // namespace bridge::test
