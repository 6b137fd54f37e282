#pragma once

// Marks what liblintel.so exports; everything else stays hidden.
#if defined(_WIN32)
#if defined(LINTEL_BUILDING)
#define LINTEL_API __declspec(dllexport)
#else
#define LINTEL_API __declspec(dllimport)
#endif
#else
#define LINTEL_API __attribute__((visibility("default")))
#endif
