// The figures that the library must reach, and the means to measure them.
#pragma once

#include <rized/status.h>

#include <benchmark/benchmark.h>
#include <functional>
#include <string>

namespace rized::bench {

// Adds a row to the table. A figure above its limit fails the run.
void report(const std::string& what, double figure, double limit);
void note(const std::string& what, double figure);

// Measures in a process of its own, because the library sees one host for as long as it is loaded.
double inFreshProcess(const std::function<double()>& measure);

// The real time that one run takes: the best mean of several rounds.
double secondsFor(const std::function<void()>& work);

// A failed call would be a fast one.
void require(RM_STATUS status);

void reportRemote();
void reportPorts();
void reportComputation();

} // namespace rized::bench
