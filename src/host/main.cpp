/*
 * Hands the arguments, the component declarations and the standard streams to `RunCommandLine`.
 */
#include <iostream>

#include "host/tool/command_line.h"
#include "lanthorn/pipeline/components.h"

int main(int argc, char** argv) {
    return host::RunCommandLine({argv, argv + argc}, LT4XNA::GetComponentDeclarations(), std::cout, std::cerr);
}
