// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "ScopedVariable.h"

#include "files/UserFolders.h"

#include <gtest/gtest.h>

namespace {

using namespace ostrane;

// Runs a table of environments through both folder functions: an absolute XDG path wins, an unset,
// empty or relative one gives way to the default under HOME, and without an absolute HOME that
// default is empty.
TEST(UserFoldersTest, FollowsTheXdgVariablesThenHome)
{
    const struct {
        const char* name;
        std::optional<std::string> home, data, config;
        // Each folder is settled on its own: with no HOME, data expects "" while config still
        // expects "/c".
        const char *expectedData, *expectedConfig;
    } cases[] = {
        {"variables set", "/home/me", "/d", "/c", "/d", "/c"},
        {"variables unset", "/home/me", std::nullopt, std::nullopt, "/home/me/.local/share",
         "/home/me/.config"},
        {"variables empty", "/home/me", "", "", "/home/me/.local/share", "/home/me/.config"},
        {"relative variables are ignored", "/home/me", "data", "./config", "/home/me/.local/share",
         "/home/me/.config"},
        {"no home", std::nullopt, std::nullopt, "/c", "", "/c"},
        {"relative home", "me", std::nullopt, std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Named, so that all three last through both checks; an unnamed temporary would end at its
        // own semicolon.
        const ScopedVariable home("HOME", c.home);
        const ScopedVariable data("XDG_DATA_HOME", c.data);
        const ScopedVariable config("XDG_CONFIG_HOME", c.config);
        EXPECT_EQ(userDataFolder(), c.expectedData);
        EXPECT_EQ(userConfigFolder(), c.expectedConfig);
    }
}

} // namespace
