// The configuration object model: typed lists, direction types and group kinds,
// names and direction numbering, the conflict matrix, and deleting groups, blocks,
// triggers and traffic-light objects with every reference they leave behind.
#include "controller/VantorConfig.h"

#include "TestModels.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

// Add returns the new index, or -1 when the list's policies or its item class refuse the item. An
// owning list refuses nil. A referring list, built with false, accepts nil.
TEST(SafeObjList, PoliciesAndClassTest)
{
    TTrendGroupList groups; // owning: nil refused
    EXPECT_TRUE(groups.OwnsObjects());
    EXPECT_FALSE(groups.AllowNil());
    EXPECT_TRUE(groups.AllowDuplicates());
    EXPECT_EQ(groups.Add(static_cast<TTrendGroup *>(nullptr)), -1);
    EXPECT_EQ(groups.Add(std::make_unique<TTrigger>()), -1); // another class: refused and freed
    EXPECT_EQ(groups.Add(std::make_unique<TWalkman>()), 0);
    EXPECT_EQ(groups.Count(), 1);

    TSafeObjList<TTrendGroup> refs(false); // referring: nil allowed
    EXPECT_TRUE(refs.AllowNil());
    TTrigger trigger;
    // A trigger passed through the base-class pointer is refused because the list holds only
    // TTrendGroup items.
    EXPECT_EQ(refs.Add(static_cast<TVantorObject *>(&trigger)), -1);
    EXPECT_EQ(refs.Add(groups[0]), 0);
    // Nil takes index 1 here because a referring list allows it. It also counts toward the copy's
    // count of 2 below.
    EXPECT_EQ(refs.Add(static_cast<TTrendGroup *>(nullptr)), 1);
    refs.SetAllowDuplicates(false);
    // Once duplicates are switched off, adding the group that already sits at index 0 is refused.
    EXPECT_EQ(refs.Add(groups[0]), -1);
    EXPECT_THROW(refs.Add(std::make_unique<TTransport>()), std::logic_error); // could not own it

    TSafeObjList<TTrendGroup> copy(false);
    // Assign copies the items, nil included, and the duplicates policy, which is false here.
    copy.Assign(&refs);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_FALSE(copy.AllowDuplicates());
    EXPECT_EQ(copy[0], groups[0]);
    // Assigning from nil throws EConvertError with this exact message, not a generic logic_error.
    try {
        copy.Assign(nullptr);
        ADD_FAILURE() << "assigning nil was accepted";
    } catch (const EConvertError &error) {
        EXPECT_STREQ(error.what(), "Cannot assign a nil to a TSafeObjList");
    }
    EXPECT_THROW(groups.Assign(&refs), std::logic_error); // two owners for one item
    // At answers nullptr for any index outside 0..Count()-1, on both sides of the range.
    EXPECT_EQ(groups.At(5), nullptr);
    EXPECT_EQ(groups.At(-1), nullptr);
}

// SetSlot silently ignores slots that the direction's type does not have, so they read back as 0.
// Values are stored in one byte and clamped.
TEST(TrendTypes, SlotsAreLimitedToTheTypesValidSlots)
{
    TVantorConfig config;
    TTrend &pedestrian = *config.AddGroup(GroupKind::Walkman)->Directions[0];
    pedestrian.SetSlot(kSlotYellow, 3);
    EXPECT_EQ(pedestrian.Slot(kSlotYellow), 0);
    pedestrian.SetSlot(kSlotRedYellow, 2);
    EXPECT_EQ(pedestrian.Slot(kSlotRedYellow), 0);
    pedestrian.SetSlot(kSlotGreenFlashing, 4);
    EXPECT_EQ(pedestrian.Slot(kSlotGreenFlashing), 4);
    pedestrian.SetSlot(kSlotLateGreen, 300); // one byte
    // 300 does not fit in a byte, so it is clamped to 255, not wrapped to 44.
    EXPECT_EQ(pedestrian.Slot(kSlotLateGreen), 255);
    // For type 0, slot 11 is valid and slots 12 and 16 are not.
    EXPECT_FALSE(IsSlotValid(0, 16));
    EXPECT_FALSE(IsSlotValid(0, 12));
    EXPECT_TRUE(IsSlotValid(0, 11));
    EXPECT_FALSE(IsSlotValid(14, 1)); // panels have no timing
    // A "Ждите" panel creates no direction of its own. Compare its 0 in the kinds table below.
    EXPECT_FALSE(config.AddGroup(GroupKind::TableWait)->Directions.Count() > 0);
    // The tram captions in the numbering test, "2Tл" against "2Тв", depend on this difference in
    // script.
    EXPECT_EQ(std::string(TrendType(4).suffix), "Tл"); // Latin T
    EXPECT_EQ(std::string(TrendType(5).suffix), "Тв"); // Cyrillic Т
}

// What each kind the editor offers creates.
TEST(TrendGroups, KindsCreateTheirDirectionsAndHeads)
{
    // One row per kind that a new group can have. Each row is checked in a fresh configuration.
    struct Case {
        GroupKind kind;
        int directions;          // own directions created
        int numbered;            // of which count as directions
        int lamps;               // lamps of a head
        const char *defaultName; // as the first group of a configuration
        const char *kindName;
        int tag;
    };
    // Tram is the only kind whose created directions outnumber its numbered ones: 4 against 3. ISS
    // and the two panels create none.
    const Case cases[] = {
        {GroupKind::Transport, 1, 1, 3, "1Т", "Транспортная", 0},
        {GroupKind::Walkman, 1, 1, 2, "1П", "Пешеходная", 10},
        {GroupKind::Arrow, 1, 1, 3, "1С", "Стрелка", 30},
        {GroupKind::Tram, 4, 3, 4, "1Тр", "Трамвайная", 40},
        {GroupKind::Reverse3, 1, 1, 3, "1Р", "Реверсивная", 65},
        {GroupKind::LedLight, 1, 1, 1, "1Св", "Светильник", 70},
        {GroupKind::ISS, 0, 0, 1, "1Ис", "Информационная секция", 75},
        {GroupKind::TableWait, 0, 0, 1, "1Тж", "Табло \"Ждите\"", 80},
        {GroupKind::TableGo, 0, 0, 1, "1Ти", "Табло \"Идите\"", 85},
    };
    // A fresh configuration for each kind makes the group the first one, which is why every
    // default name starts with "1".
    for (const Case &c : cases) {
        TVantorConfig config;
        TTrendGroup *group = config.AddGroup(c.kind);
        SCOPED_TRACE(c.defaultName);
        EXPECT_EQ(group->Directions.Count(), c.directions);
        // Only numbered directions size the conflict matrix, so the tram's fourth direction adds
        // no row or column.
        EXPECT_EQ(config.DirectionCount(), c.numbered);
        EXPECT_EQ(config.Conflicts.Size(), c.numbered);
        ASSERT_EQ(group->HeadCount(), 1);
        EXPECT_EQ(group->Heads[0]->LampCount(), c.lamps);
        EXPECT_EQ(group->DefaultName(), c.defaultName);
        EXPECT_STREQ(group->KindName(), c.kindName);
        EXPECT_EQ(group->KindTag(), c.tag);
        // KindByTag must be the inverse of KindTag for every kind in the table.
        EXPECT_EQ(KindByTag(c.tag), c.kind);
    }
    EXPECT_EQ(KindByTag(60), GroupKind::Reverse2); // the unused kind still has its tag
    // An unknown tag falls back to Transport rather than failing.
    EXPECT_EQ(KindByTag(12345), GroupKind::Transport);

    // A tram built outside any configuration already has its four directions and its head.
    TTram tram;
    std::vector<int> types;
    for (const TTrend *direction : tram.Directions)
        types.push_back(direction->Type());
    // Types 4 and 5 are the ones whose suffixes were compared above. Type 7 is the stop lamp,
    // which gets no direction number.
    EXPECT_EQ(types, (std::vector<int>{4, 5, 6, 7}));
    std::vector<int> lamps;
    for (const TSemaphoreOut *lamp : tram.Heads[0]->Lamps)
        lamps.push_back(lamp->LampPos);
    EXPECT_EQ(lamps, (std::vector<int>{3, 4, 5, 6}));
}

// Default names are computed from the current position of a group in the list, not stored. They
// change when an earlier group is deleted.
TEST(TrendGroups, DefaultNamesFollowPositions)
{
    TVantorConfig config;
    TTrendGroup *transport = config.AddGroup(GroupKind::Transport);
    TTrendGroup *pedestrian = config.AddGroup(GroupKind::Walkman);
    config.AddGroup(GroupKind::Transport);
    // The second head gets the group's name with ".2" appended. The Number of a head is 1-based.
    config.SetHeadCount(transport, 2);
    EXPECT_EQ(pedestrian->DefaultName(), "2П");
    EXPECT_EQ(config.Groups[2]->Directions[0]->DefaultName(), "3Т");
    EXPECT_EQ(transport->Heads[1]->DefaultName(), "1Т.2");
    // A named group lends its name to heads that have none. A head's own Name wins over it.
    transport->Name = "Север";
    EXPECT_EQ(transport->Heads[1]->NameOrDefault(), "Север.2");
    transport->Heads[1]->Name = "Мачта";
    EXPECT_EQ(transport->Heads[1]->NameOrDefault(), "Мачта");
    EXPECT_EQ(transport->Heads[1]->Number, 2);

    // With the first group gone, the pedestrian group moves to position 1, so its name and its
    // direction's name become "1П".
    config.DeleteGroup(transport);
    EXPECT_EQ(pedestrian->DefaultName(), "1П");
    EXPECT_EQ(pedestrian->Directions[0]->DefaultName(), "1П");
}

// DirectionIndex numbers directions 0-based across groups in list order. The tram adds three
// numbers, and the ISS adds none.
TEST(DirectionNumbering, TramGroupsAndGroupsWithoutDirections)
{
    TVantorConfig config;
    TTrendGroup *transport = config.AddGroup(GroupKind::Transport);
    TTrendGroup *tram = config.AddGroup(GroupKind::Tram);
    config.AddGroup(GroupKind::ISS);
    TTrendGroup *pedestrian = config.AddGroup(GroupKind::Walkman);

    EXPECT_EQ(config.DirectionCount(), 5); // 1 + 3 tram directions + 1
    EXPECT_EQ(config.DirectionIndex(transport->Directions[0]), 0);
    EXPECT_EQ(config.DirectionIndex(tram->Directions[0]), 1);
    EXPECT_EQ(config.DirectionIndex(tram->Directions[2]), 3);
    EXPECT_EQ(config.DirectionIndex(tram->Directions[3]), -1); // the stop lamp is no direction
    EXPECT_EQ(config.DirectionIndex(pedestrian->Directions[0]), 4);
    EXPECT_EQ(config.Direction(4), pedestrian->Directions[0]);
    // Direction answers nullptr outside 0..DirectionCount()-1.
    EXPECT_EQ(config.Direction(5), nullptr);
    EXPECT_EQ(config.Direction(-1), nullptr);

    // The numbers the editor shows count the tram group once.
    const TTrendGroupList &groups = config.Groups;
    // TramDirectionIndex counts each group with directions once: transport 0, tram 1, pedestrian
    // 2. The ISS is skipped and the tram's stop lamp shares the tram's index.
    EXPECT_EQ(groups.TramDirectionIndex(tram->Directions[0]), 1);
    EXPECT_EQ(groups.TramDirectionIndex(tram->Directions[3]), 1);
    EXPECT_EQ(groups.TramDirectionIndex(pedestrian->Directions[0]), 2);
    // A caption is that index plus one, followed by the suffix of the direction's type. For
    // example, tram index 1 plus one gives "2", and with suffix "Tл" that is "2Tл".
    EXPECT_EQ(groups.DirectionCaption(tram->Directions[0]), "2Tл");
    EXPECT_EQ(groups.DirectionCaption(tram->Directions[1]), "2Тв");
    EXPECT_EQ(groups.DirectionCaption(tram->Directions[2]), "2Тп");
    EXPECT_EQ(groups.DirectionCaption(pedestrian->Directions[0]), "3П");
}

// New rows and columns get relation 10 with time 2. Existing cells keep their relation and time,
// and the diagonal always reads 0.
TEST(ConflictMatrix, GrowsWithNewCellsAndKeepsOldOnes)
{
    TVantorConfig config;
    config.AddGroup(GroupKind::Transport);
    config.AddGroup(GroupKind::Transport);
    config.Conflicts.SetRelation(0, 1, 0);
    config.Conflicts.SetTime(0, 1, 7);
    config.Conflicts.SetRelation(1, 0, 5);
    config.Conflicts.SetRelation(1, 1, 5); // the diagonal is never edited

    // An ISS adds no numbered direction, so the matrix stays 2×2 until the pedestrian group
    // arrives.
    config.AddGroup(GroupKind::ISS);
    EXPECT_EQ(config.Conflicts.Size(), 2);
    config.AddGroup(GroupKind::Walkman);
    ASSERT_EQ(config.Conflicts.Size(), 3);
    EXPECT_EQ(config.Conflicts.Relation(0, 1), 0);
    EXPECT_EQ(config.Conflicts.Time(0, 1), 7);
    EXPECT_EQ(config.Conflicts.Relation(1, 0), 5);
    EXPECT_EQ(config.Conflicts.Relation(1, 1), 0);
    for (auto [row, column] : {std::pair{0, 2}, {1, 2}, {2, 0}, {2, 1}}) {
        EXPECT_EQ(config.Conflicts.Relation(row, column), 10);
        EXPECT_EQ(config.Conflicts.Time(row, column), 2);
    }

    // CycleRelation steps 10 → 0 → 5 → 10, so three calls return to the start. The cell at 0, 2 is
    // not touched.
    config.Conflicts.CycleRelation(2, 0);
    EXPECT_EQ(config.Conflicts.Relation(2, 0), 0);
    config.Conflicts.CycleRelation(2, 0);
    config.Conflicts.CycleRelation(2, 0);
    EXPECT_EQ(config.Conflicts.Relation(2, 0), 10);
    EXPECT_EQ(config.Conflicts.Relation(0, 2), 10); // the mirrored cell is its own
}

// Deleting the tram removes directions 1–3, so the 6×6 matrix shrinks to 3×3. Each surviving cell
// keeps its time, which was set to row*10+column.
TEST(ConflictMatrix, DeletingAGroupInTheMiddleKeepsEveryOtherPair)
{
    TVantorConfig config;
    config.AddGroup(GroupKind::Transport);                // direction 0
    TTrendGroup *tram = config.AddGroup(GroupKind::Tram); // 1, 2, 3
    config.AddGroup(GroupKind::Walkman);                  // 4
    config.AddGroup(GroupKind::Arrow);                    // 5
    TConflictMatrix &matrix = config.Conflicts;
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 6; ++column) {
            matrix.SetRelation(row, column, static_cast<std::uint8_t>(row == 0 ? 5 : 0));
            matrix.SetTime(row, column, row * 10 + column);
        }

    config.DeleteGroup(tram);
    ASSERT_EQ(matrix.Size(), 3);
    // Old directions 0, 4, 5 are now 0, 1, 2.
    EXPECT_EQ(matrix.Relation(0, 1), 5);
    // New (0,1) is old (0,4), so its time is 0*10+4 = 4. Likewise new (1,2) is old (4,5), giving
    // 45, and new (2,1) is old (5,4), giving 54.
    EXPECT_EQ(matrix.Time(0, 1), 4);
    EXPECT_EQ(matrix.Time(0, 2), 5);
    // Relations were 5 only on old row 0, so the surviving old row 4 still reads 0.
    EXPECT_EQ(matrix.Relation(1, 2), 0);
    EXPECT_EQ(matrix.Time(1, 2), 45);
    EXPECT_EQ(matrix.Time(2, 0), 50);
    EXPECT_EQ(matrix.Time(2, 1), 54);
}

TEST(TrendGroups, ReferencesOfGroupsWithoutOwnDirections)
{
    TVantorConfig config;
    TTrendGroup *transport = config.AddGroup(GroupKind::Transport);
    TTrendGroup *pedestrian = config.AddGroup(GroupKind::Walkman);
    TTrendGroup *section = config.AddGroup(GroupKind::ISS);
    TTrendGroup *panel = config.AddGroup(GroupKind::TableWait);
    TTrigger *trigger = config.AddTrigger();

    // A reference is either a followed direction or a trigger, and both count toward this limit.
    // The section reaches its limit of 2 with one of each.
    EXPECT_EQ(section->MaxReferences(), 2);
    EXPECT_EQ(panel->MaxReferences(), 1);
    EXPECT_TRUE(section->AddDirectionRef(transport->Directions[0]));
    EXPECT_FALSE(section->AddDirectionRef(transport->Directions[0])); // not twice
    EXPECT_TRUE(section->CanAddReference());
    EXPECT_TRUE(section->AddTriggerRef(trigger));
    EXPECT_FALSE(section->CanAddReference());
    EXPECT_TRUE(panel->AddDirectionRef(pedestrian->Directions[0]));
    EXPECT_FALSE(panel->CanAddReference());
    // A group with its own directions accepts no references at all.
    EXPECT_FALSE(transport->AddDirectionRef(pedestrian->Directions[0])); // has its own
    EXPECT_FALSE(transport->CanAddReference());
    // Following does not make a direction of the panel.
    EXPECT_EQ(config.DirectionCount(), 2);

    // Deleting the followed group and trigger leaves no dangling reference.
    config.DeleteGroup(transport);
    // Deleting the transport group and the trigger strips them from the section's reference lists.
    // The panel's reference to the pedestrian direction is unaffected.
    config.DeleteTrigger(trigger);
    EXPECT_EQ(section->Directions.Count(), 0);
    EXPECT_EQ(section->Triggers.Count(), 0);
    EXPECT_EQ(panel->Directions.Count(), 1);
    EXPECT_TRUE(panel->RemoveDirectionRef(pedestrian->Directions[0]));
    EXPECT_EQ(panel->Directions.Count(), 0);
    // Only the pedestrian direction is left after the transport group was deleted, and removing
    // the panel's reference to it does not unnumber it.
    EXPECT_EQ(config.DirectionCount(), 1); // removing a reference frees nothing
}

// A section and a panel follow the same direction; deleting one of them must leave the
// other's reference alone, whichever of the two comes first in the group list.
TEST(DeletingAGroup, SectionOrPanelKeepsTheOthersReference)
{
    // The four combinations cover both list orders and both choices of group to delete.
    for (const bool sectionFirst : {false, true}) {
        for (const bool deleteSection : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "section first " << sectionFirst << ", delete section " << deleteSection);
            TVantorConfig config;
            TTrendGroup *transport = config.AddGroup(GroupKind::Transport);
            TTrendGroup *section = nullptr;
            TTrendGroup *panel = nullptr;
            if (sectionFirst) {
                section = config.AddGroup(GroupKind::ISS);
                panel = config.AddGroup(GroupKind::TableWait);
            } else {
                panel = config.AddGroup(GroupKind::TableWait);
                section = config.AddGroup(GroupKind::ISS);
            }
            TTrend *followed = transport->Directions[0];
            ASSERT_TRUE(section->AddDirectionRef(followed));
            ASSERT_TRUE(panel->AddDirectionRef(followed));

            config.DeleteGroup(deleteSection ? section : panel);
            TTrendGroup *kept = deleteSection ? panel : section;
            ASSERT_TRUE(config.Groups.Contains(kept));
            ASSERT_EQ(kept->Directions.Count(), 1);
            EXPECT_EQ(kept->Directions[0], followed);
            // Deleting a group that only follows a direction must not take that direction from its
            // owner.
            EXPECT_EQ(transport->Directions.Count(), 1);
        }
    }
}

TEST(DeletingAGroup, LeavesObjectsPhasesAndOutputsConsistent)
{
    ClearVantorModels();
    TVantorConfig config;
    TTrendGroup *first = config.AddGroup(GroupKind::Transport);
    TTrendGroup *middle = config.AddGroup(GroupKind::Tram);
    TTrendGroup *last = config.AddGroup(GroupKind::Walkman);
    TController *block = config.AddBlock(*test::MakeModel(16, 12));
    config.Wire(middle->Heads[0], kLampTramLeft, block->Output(0));
    config.Wire(last->Heads[0], kLampGreen, block->Output(1));

    TSOObject *object = config.NewObject();
    // Directions are added out of order, yet the object and its phase entries list them in
    // direction-number order. That is why entry 0 belongs to the first group.
    ASSERT_TRUE(object->AddDirection(last->Directions[0]));
    ASSERT_TRUE(object->AddDirection(middle->Directions[1]));
    ASSERT_TRUE(object->AddDirection(first->Directions[0]));
    TPhaseSO *phase = object->NewPhase();
    ASSERT_EQ(phase->Entries.Count(), 3);
    phase->Entries[0]->Tmin = 10; // first
    phase->Entries[1]->Tmin = 20; // middle's
    phase->Entries[2]->Tmin = 30; // last

    // Deleting the tram drops its direction from the object and drops the matching phase entry.
    // The remaining entries keep their Tmin values, and an output wired to the tram's head loses
    // its owner.
    config.DeleteGroup(middle);
    ASSERT_EQ(object->Directions.Count(), 2);
    EXPECT_EQ(object->Directions[0], first->Directions[0]);
    EXPECT_EQ(object->Directions[1], last->Directions[0]);
    ASSERT_EQ(phase->Entries.Count(), 2);
    EXPECT_EQ(phase->Entries[0]->Tmin, 10);
    EXPECT_EQ(phase->Entries[1]->Tmin, 30);
    EXPECT_EQ(block->Output(0)->Owner, nullptr);
    EXPECT_EQ(block->Output(1)->Owner, last);
    EXPECT_EQ(config.Conflicts.Size(), 2);
}

TEST(Blocks, AddingFindingAndDeleting)
{
    TVantorConfig config;
    const auto model = test::MakeModel(16, 24, "Силовой блок СБ-24");
    TController *a = config.AddBlock(*model);
    TController *b = config.AddBlock(*model);
    // Block IDs start at 1, and each block takes its Name from the model.
    EXPECT_EQ(a->ID, 1);
    EXPECT_EQ(b->ID, 2);
    EXPECT_EQ(a->Name, "Силовой блок СБ-24");
    EXPECT_EQ(a->ModelID, 16);
    EXPECT_TRUE(a->Enabled);
    ASSERT_EQ(a->Outputs.Count(), 24);
    EXPECT_EQ(a->Inputs.Count(), 1);
    // Output(4) is 0-based, while Number() is 1-based.
    EXPECT_EQ(a->Output(4)->Number(), 5);
    EXPECT_EQ(a->Output(4)->ModelOutput->Name, "2ж");
    // Each block has its own model, so the outputs' settings are its own.
    EXPECT_NE(&a->Model(), model.get());
    EXPECT_NE(a->Output(0)->ModelOutput, b->Output(0)->ModelOutput);
    EXPECT_EQ(config.Blocks.FindById(2), b);
    EXPECT_EQ(config.Blocks.FindById(3), nullptr);
    // With duplicate IDs, FindById returns the block that comes first in the list.
    b->ID = 1;
    EXPECT_EQ(config.Blocks.FindById(1), a); // the first match

    TTrendGroup *group = config.AddGroup(GroupKind::Transport);
    config.Wire(group->Heads[0], kLampRed, a->Output(0));
    config.Wire(group->Heads[0], kLampGreen, b->Output(2));
    // Deleting a block unwires only the lamps connected to its own outputs.
    config.DeleteBlock(a);
    EXPECT_EQ(group->Heads[0]->Output(kLampRed), nullptr);
    EXPECT_EQ(group->Heads[0]->Output(kLampGreen), b->Output(2));
    EXPECT_EQ(config.Blocks.Count(), 1);
}

TEST(Blocks, ANewBlockNeverTakesAnIdInUse)
{
    // Wiring is stored by block ID: two blocks with one ID would swap wiring on reading.
    TVantorConfig config;
    const auto model = test::MakeModel(16, 3);
    TController *first = config.AddBlock(*model);
    config.AddBlock(*model);
    // The expected IDs trace as follows: the count plus one when that ID is free, otherwise one
    // above the highest ID. Count 1 gives 2, which is taken, so the result is 2+1 = 3. Count 2
    // gives 3, which is free here. Later, 3 is taken again, so the result is 9+1 = 10.
    config.DeleteBlock(first);                 // left: ID 2
    EXPECT_EQ(config.AddBlock(*model)->ID, 3); // the count would give 2
    config.Blocks.At(1)->ID = 9;               // IDs 2 and 9
    EXPECT_EQ(config.AddBlock(*model)->ID, 3); // the count, free
    config.DeleteBlock(config.Blocks.First()); // IDs 9 and 3
    EXPECT_EQ(config.AddBlock(*model)->ID, 10);
}

TEST(Triggers, DeletingClearsPhaseEntriesAndCycleSteps)
{
    TVantorConfig config;
    TTrendGroup *group = config.AddGroup(GroupKind::Transport);
    TTrigger *kept = config.AddTrigger();
    TTrigger *deleted = config.AddTrigger();
    // A new trigger starts with Log 1, and a new argument starts as Triggered.
    EXPECT_EQ(deleted->Log, 1);
    EXPECT_EQ(deleted->AddArgument()->Triggered, true);
    TSOObject *object = config.NewObject();
    object->AddDirection(group->Directions[0]);
    TPhaseSO *phase = object->NewPhase();
    phase->Entries[0]->Trigger = deleted;
    TCycle *cycle = object->NewCycle();
    cycle->AddStep()->Trigger = deleted;
    cycle->AddStep()->Trigger = kept;

    // Deleting a trigger clears every phase entry and cycle step that points to it. References to
    // other triggers stay.
    config.DeleteTrigger(deleted);
    EXPECT_EQ(phase->Entries[0]->Trigger, nullptr);
    EXPECT_EQ(cycle->Steps[0]->Trigger, nullptr);
    EXPECT_EQ(cycle->Steps[1]->Trigger, kept);
    EXPECT_EQ(config.Triggers.Count(), 1);
    // A trigger caption is its number followed by "ТРГ".
    EXPECT_EQ(TriggerCaption(2), "2ТРГ");
}

TEST(Objects, DeletingAnObjectFreesItsDirections)
{
    TVantorConfig config;
    TTrendGroup *group = config.AddGroup(GroupKind::Transport);
    TSOObject *first = config.NewObject();
    TSOObject *second = config.NewObject();
    EXPECT_EQ(first->Name, "Новый светофорный объект 1");
    EXPECT_EQ(second->RevurNumber, 2);
    TTrend *direction = group->Directions[0];
    ASSERT_TRUE(first->AddDirection(direction));
    // A direction belongs to at most one object at a time. Its SOObject points back to that
    // object.
    EXPECT_FALSE(second->AddDirection(direction)); // belongs to another object
    // Deleting the object resets SOObject on its directions, which makes them available to another
    // object.
    config.DeleteObject(first);
    EXPECT_EQ(direction->SOObject, nullptr);
    EXPECT_TRUE(second->AddDirection(direction));
    EXPECT_EQ(direction->SOObject, second);
}

TEST(TVantorConfig, NewConfigurationDefaultsAndClear)
{
    TVantorConfig config;
    EXPECT_EQ(config.Name, "Новая конфигурация");
    EXPECT_EQ(config.TMinG, 15);
    EXPECT_EQ(config.TMinR, 5);
    EXPECT_EQ(config.Takk, 4);
    EXPECT_EQ(config.DayBrightness, 100);
    EXPECT_EQ(config.NightBrightness, 30);
    EXPECT_EQ(config.Conflicts.Size(), 0);
    // Only the "(UTC" prefix of the default time zone's display name is checked.
    EXPECT_EQ(config.TimeZone.displayName.rfind("(UTC", 0), 0u);

    config.AddGroup(GroupKind::Transport);
    config.AddGroup(GroupKind::Walkman);
    config.AddBlock(*test::MakeModel(16, 3));
    config.AddTrigger();
    config.NewObject()->AddDirection(config.Direction(0));
    // Clear empties all four lists. It does not resize the conflict matrix, which stays at the two
    // directions it had.
    config.Clear();
    EXPECT_TRUE(config.Groups.Empty());
    EXPECT_TRUE(config.Blocks.Empty());
    EXPECT_TRUE(config.Triggers.Empty());
    EXPECT_TRUE(config.Objects.Empty());
    EXPECT_EQ(config.Conflicts.Size(), 2); // keeps its size until resized
}

} // namespace
