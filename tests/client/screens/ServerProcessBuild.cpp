// The server tests' child-process wrapper of the real quillmere-server, built into this binary as well.
#include "tests/server/ServerProcess.cpp"
