/*
 * Checks an event that keeps its handlers by owner address and name, with one entry per
 * subscription. Changes made by a handler while the event is being raised must not disturb that
 * raise.
 */
#include <gtest/gtest.h>

#include "engine/services/SdkEvent.h"

namespace zn {
namespace {

TEST(SdkEvent, SubscriptionsCountLikeDelegates) {
    SdkEvent<int> ev;
    int owner = 0;
    int calls = 0, last = 0;
    auto handler = [&](int p) { ++calls; last = p; };

    ev.subscribe(&owner, "Handle", handler);
    ev.subscribe(&owner, "Handle", handler);
    ev.raise(7);
    EXPECT_EQ(calls, 2) << "a handler subscribed twice is called twice";
    EXPECT_EQ(last, 7);

    ev.unsubscribe(&owner, "Handle");
    EXPECT_EQ(ev.count(&owner, "Handle"), 1u) << "unsubscribe removes one subscription";
    ev.unsubscribe(&owner, "Other");  // not subscribed: nothing happens
    ev.unsubscribe(&owner, "Handle");
    // One call more than there are subscriptions left, which must do no harm.
    ev.unsubscribe(&owner, "Handle");
    calls = 0;
    ev.raise(1);
    EXPECT_EQ(calls, 0);
}

TEST(SdkEvent, HandlerRemovedDuringRaiseIsNotCalled) {
    SdkEvent<> ev;
    int a = 0, b = 0;
    int calledB = 0, calledLate = 0;
    ev.subscribe(&a, "First", [&] { ev.unsubscribeAll(&b); });
    ev.subscribe(&b, "Second", [&] { ++calledB; });
    ev.subscribe(&a, "Adds", [&] { ev.subscribe(&a, "Late", [&] { ++calledLate; }); });
    ev.raise();
    EXPECT_EQ(calledB, 0);
    EXPECT_EQ(calledLate, 0) << "handlers added during a raise wait for the next one";
    ev.raise();
    // The second raise calls the first Late and adds another, which again has to wait, so the
    // count is one.
    EXPECT_EQ(calledLate, 1);
}

}  // namespace
}  // namespace zn
