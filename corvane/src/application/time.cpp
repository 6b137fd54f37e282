/*
 * Frame step, one sixtieth of a second until set, and total time.
 */
#include <corvane/application/time.h>

float Time::dt = 1.0f / 60.0f;
double Time::total = 0.0;
