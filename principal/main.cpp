/*
 * Passes the command line to principal_executar and returns its exit status as the process's own.
 */
#include "principal/principal.h"

int main(int argc, char** argv) {
    return principal_executar(argc, argv);
}
