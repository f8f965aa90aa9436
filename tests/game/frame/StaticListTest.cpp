/*
 * Checks two fixed-capacity lists that stay packed by moving the last item into the slot a removal
 * leaves, so order is not preserved. One removes by slot number; the other removes by value, holds
 * each item once and has to keep its value-to-slot look-up in step with each move. The second can
 * also book removals, which wait until RemoveBooked applies them. The helpers read a list out from
 * slot 0 upwards, so an expected string shows both the contents and their places.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/frame/IndexedStaticList.h"
#include "game/frame/SimpleStaticList.h"

namespace ostras {
namespace {

template <class List>
std::string Slots(const List& list) {
    std::string slots;
    for (int slot = 0; slot < list.Length(); ++slot) slots += list[slot];
    return slots;
}

/// The list's look-up agrees with its slots: every live item is found where it stands.
template <class List>
void ExpectIndexMatches(const List& list) {
    for (int slot = 0; slot < list.Length(); ++slot) EXPECT_EQ(list.SlotOf(list[slot]), slot) << list[slot];
}

TEST(SimpleStaticList, RemovalFillsTheHoleWithTheLastItemAndClampsTheSlot) {
    struct Case {
        int slot;
        const char* left;
    };
    // Slot -5 is clamped to 0, so z moves into x's place and leaves "zy". Slot 99 is clamped to 2,
    // the last one, where dropping z moves nothing.
    for (auto [slot, left] : {Case{-5, "zy"}, {99, "xy"}, {1, "xz"}, {2, "xy"}, {0, "zy"}}) {
        SimpleStaticList<char> list(3);
        for (char item : {'x', 'y', 'z'}) list.Add(item);
        list.Remove(slot);
        EXPECT_EQ(Slots(list), left) << "removing slot " << slot;
    }

    SimpleStaticList<char> one(3);
    one.Add('x');
    one.Remove(42);
    EXPECT_EQ(one.Length(), 0) << "a list of one empties whatever the slot";
    one.Remove(0);
    EXPECT_EQ(one.Length(), 0) << "an empty list is left alone";
}

TEST(SimpleStaticList, AFullListRefusesWithMinusOne) {
    SimpleStaticList<char> list(2);
    EXPECT_EQ(list.Add('a'), 0);
    EXPECT_EQ(list.Add('b'), 1);
    EXPECT_EQ(list.Add('c'), -1);
    EXPECT_EQ(Slots(list), "ab");
    // Add returns the slot it used, so freeing slot 1 makes the next successful Add return 1
    // again.
    list.RemoveLast();
    EXPECT_EQ(list.Add('c'), 1);
    list.Clear();
    EXPECT_EQ(list.Length(), 0);
    EXPECT_EQ(list.Capacity(), 2);
    EXPECT_EQ(SimpleStaticList<char>(0).Capacity(), 0);
}

TEST(IndexedStaticList, KeepsEachItemOnceAndMovesTheLastIntoAHole) {
    // The first number is the room for items, the second the room for booked removals.
    IndexedStaticList<char> list(3, 3);
    for (char item : {'A', 'B', 'C', 'D', 'A'}) list.Add(item);
    EXPECT_EQ(Slots(list), "ABC") << "D finds the list full; A is there already";
    EXPECT_FALSE(list.Contains('D'));

    list.Remove('A');
    EXPECT_EQ(Slots(list), "CB");
    EXPECT_EQ(list.SlotOf('C'), 0);
    EXPECT_EQ(list.SlotOf('B'), 1);
    EXPECT_FALSE(list.Contains('A'));
    list.Remove('A');
    EXPECT_EQ(Slots(list), "CB") << "an absent item is left alone";

    IndexedStaticList<char> four(4, 0);
    for (char item : {'A', 'B', 'C', 'D'}) four.Add(item);
    // B leaves slot 1 and D moves there from slot 3, while C stays in slot 2. D's look-up entry
    // has to change from 3 to 1 with the move.
    four.Remove('B');
    EXPECT_EQ(Slots(four), "ADC");
    ExpectIndexMatches(four);
    four.Remove('C');
    EXPECT_EQ(Slots(four), "AD") << "the last item leaves no hole";
    four.Remove('A');
    four.Remove('D');
    EXPECT_EQ(four.Length(), 0);
    EXPECT_FALSE(four.Contains('D')) << "the only item takes its entry with it";
    four.Add('E');
    EXPECT_EQ(four.SlotOf('E'), 0);
}

TEST(IndexedStaticList, BookedRemovalsWaitAndApplyInBookingOrder) {
    IndexedStaticList<char> list(4, 3);
    for (char item : {'A', 'B', 'C', 'D'}) list.Add(item);
    list.RemoveBooked();
    EXPECT_EQ(Slots(list), "ABCD") << "nothing booked changes nothing";

    // Repeated and absent items use up booking room too: B, B and Z fill the three places, so the
    // booking for A is lost and A stays listed.
    list.BookRemove('B');
    list.BookRemove('B');
    list.BookRemove('Z');
    list.BookRemove('A');
    EXPECT_EQ(list.BookedCount(), 3) << "the fourth booking finds the booked list full";
    list.Add('B');
    EXPECT_EQ(Slots(list), "ABCD") << "a booked item stays until the bookings apply, so adding it again does nothing";

    // The first B brings D from slot 3 into slot 1; the second finds no B left and moves nothing.
    list.RemoveBooked();
    EXPECT_EQ(Slots(list), "ADC") << "B once, Z passed over, and A's booking was dropped";
    EXPECT_EQ(list.BookedCount(), 0);
    EXPECT_FALSE(list.Contains('B'));
    ExpectIndexMatches(list);

    IndexedStaticList<char> unbookable(2, 0);
    unbookable.Add('A');
    unbookable.BookRemove('A');
    unbookable.RemoveBooked();
    EXPECT_TRUE(unbookable.Contains('A')) << "without booking room a booking is dropped";
}

TEST(IndexedStaticList, StaysConsistentThroughLongRunsOfAddsAndRemovals) {
    // Neighbouring values collide in the look-up table; every removal must leave the others findable.
    IndexedStaticList<int> list(64, 64);
    std::vector<bool> present(200, false);
    // A fixed seed repeats the same sequence in each run, and unsigned arithmetic wraps on
    // overflow, so the generator is well defined.
    uint32_t state = 7;
    for (int step = 0; step < 5000; ++step) {
        state = state * 1664525u + 1013904223u;
        const int item = static_cast<int>((state >> 8) % 200);
        if ((state >> 4) & 1) {
            // The model is updated before the list, because Add changes Length. At 63 items a new
            // one still fits, but after the Add the length is 64 and this test would wrongly leave
            // it unmarked.
            if (!present[item] && list.Length() < list.Capacity()) present[item] = true;
            list.Add(item);
        } else {
            present[item] = false;
            list.Remove(item);
        }
        ASSERT_LE(list.Length(), 64);
    }
    int count = 0;
    for (int item = 0; item < 200; ++item) {
        // Absent values are checked as well as present ones, which would show a look-up entry left
        // behind by a removal.
        EXPECT_EQ(list.Contains(item), present[item]) << item;
        count += present[item] ? 1 : 0;
    }
    EXPECT_EQ(list.Length(), count);
    for (int slot = 0; slot < list.Length(); ++slot) EXPECT_EQ(list.SlotOf(list[slot]), slot);
}

} // namespace
} // namespace ostras
