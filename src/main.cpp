#include "lib/run.hpp"

int main(int argc, char** argv) {
    devodiz::lib::run(argc, argv);
}
