#pragma once

// Symbols of the engine library are visible to the program that links it.
#define CORVANE_API __attribute__((visibility("default")))
