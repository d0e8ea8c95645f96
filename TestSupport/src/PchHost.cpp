// Compiles nothing of its own: the program carries the precompiled headers that every test
// program reuses (TestSupport/CMakeLists.txt).
