// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each case of a parameterized test after its name field, so that the
// test's name tells which row of the table failed.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& testCase)
{
    return testCase.param.name;
}
