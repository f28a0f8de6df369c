// A loadable module for the dynamic-library tests.
extern "C" TEST_MODULE_EXPORT int PlatformTestModuleAnswer() { return 42; }
