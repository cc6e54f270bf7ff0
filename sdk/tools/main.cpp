// Entry point of qel-cipher.
#include "sdk/tools/Program.h"

int main(int argc, char** argv) { return EncryptStringSample::Program::Main(argc, argv); }
