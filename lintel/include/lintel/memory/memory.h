#pragma once

// Everything of the memory unit in one include.
#include <lintel/memory/frame_allocator.h>
#include <lintel/memory/global_allocator.h>
#include <lintel/memory/mallocator.h>
#include <lintel/memory/oa_exception.h>
#include <lintel/memory/object_allocator.h>
#include <lintel/memory/statistics.h>
