// This program opens GL through SDL; see tests/support/SanitizerOptions.cpp.
extern "C" const bool crewSkipLeakCheck = true;
