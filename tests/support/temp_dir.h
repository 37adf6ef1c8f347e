// A temporary folder of this test alone: ctest runs tests as separate processes at once,
// so fixed names would be shared between them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace test {

inline std::filesystem::path uniqueTempPath(const std::string& stem) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string who = info ? std::string(info->test_suite_name()) + "." + info->name() : "main";
    return std::filesystem::temp_directory_path() /
           (stem + "-" + std::to_string(::getpid()) + "-" + who);
}

}  // namespace test
