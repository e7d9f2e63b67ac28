// Writes the interface's command contract: command-contract OUTPUT.ts. The file is rewritten
// only when its text changes, so the interface is not rebuilt for nothing.
#include "typescript_contract.hpp"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: command-contract OUTPUT.ts\n");
        return 2;
    }
    const std::string text = devodiz::tools::typescript_contract(devodiz::lib::command_specs());
    std::string old_text;
    if (std::ifstream old(argv[1], std::ios::binary); old) {
        old_text.assign(std::istreambuf_iterator<char>(old), {});
    }
    if (old_text == text) {
        return 0;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "command-contract: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
