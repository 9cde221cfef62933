/*
 * Hands the command line and programParts() to Program::run, whose result becomes the exit code.
 */
#include "ProgramParts.h"

int main(int argc, char** argv)
{
    return Program::run(argc, argv, programParts());
}
