/*
 * Checks how CommandRouter uses an ordered list of targets: Execute runs the first handler found
 * for an id, and Update works out the enabled and checked state from handlers and update rules.
 */
#include <gtest/gtest.h>

#include "commands/commandtarget.h"

namespace qv::test {

namespace {

TEST(CommandRouter, FirstHandlerOnTheRouteRuns) {
    CommandTarget view, app;
    // Each handler stores its own number, so the value shows which one ran: 1 means view came
    // before app, and 3 that the search went on past view.
    int ran = 0;
    view.OnCommand(1, [&] { ran = 1; });
    app.OnCommand(1, [&] { ran = 2; });
    app.OnCommand(2, [&] { ran = 3; });
    EXPECT_TRUE(CommandRouter::Execute({&view, &app}, 1));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(CommandRouter::Execute({&view, &app}, 2));
    EXPECT_EQ(ran, 3);
    EXPECT_FALSE(CommandRouter::Execute({&view, &app}, 4));
}

TEST(CommandRouter, EnabledByAHandlerOrByARuleThatSaysSo) {
    CommandTarget view, app;
    view.OnCommand(10, [] {});
    // A rule that only checks leaves enabling to the handlers on the route.
    app.OnUpdate(10, [](CommandUI& ui) { ui.SetCheck(true); });
    app.OnUpdate(11, [](CommandUI& ui) { ui.SetCheck(false); });
    app.OnUpdate(12, [](CommandUI& ui) { ui.Enable(true); });

    CommandUI parse = CommandRouter::Update({&view, &app}, 10);
    EXPECT_TRUE(parse.IsEnabled());
    EXPECT_EQ(parse.checked, true);
    EXPECT_FALSE(CommandRouter::Update({&app}, 10).IsEnabled());  // handler not on route
    // The rule for 11 sets a check but does not enable, and no handler exists.
    EXPECT_FALSE(CommandRouter::Update({&view, &app}, 11).IsEnabled());
    EXPECT_TRUE(CommandRouter::Update({&view, &app}, 12).IsEnabled());
    EXPECT_FALSE(CommandRouter::Update({&view, &app}, 13).IsEnabled());
    // With no rule, checked stays empty, which differs from false.
    EXPECT_FALSE(CommandRouter::Update({&view, &app}, 13).checked.has_value());
}

}  // namespace

}  // namespace qv::test
