/*
 * Hands the command line to startUp() and returns its result.
 */
#include "ui/StartUp.h"

int main(int argc, char** argv) {
    return quelltruhe::startUp(argc, argv);
}
