#pragma once

#include <corvane/resource/manager.h>

#include <gtest/gtest.h>

namespace test {

// Tests that look resources up start from the small manifest of the framework fixtures.
class FixtureResources : public ::testing::Test {
protected:
    void SetUp() override { resource::manager::load_manifest(BRACKWATER_TEST_FIXTURES "/framework"); }
    void TearDown() override { resource::manager::clear(); }
};

} // namespace test
