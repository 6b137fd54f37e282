#pragma once

#include <lintel/memory/global_allocator.h>

#include <gtest/gtest.h>

// Each test gets fresh pools and a rewound frame buffer.
class MemoryUnit : public ::testing::Test {
protected:
    void SetUp() override { memory::initialize(); }
    void TearDown() override { memory::shutdown(); }
};
