// Runs the game program (or the engine's fixture program) as a player's machine would, and
// collects its exit code, standard output and standard error.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace zv::test {

struct ProgramResult {
    int exit_code = -1;
    std::string out;
    std::string err;
};

inline std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// `args` is passed to the shell as written; `env` is prefixed ("NAME=value ...").
inline ProgramResult run_program(const std::string& binary, const std::string& args,
                                 const std::string& scratch_folder, const std::string& env = "") {
    std::string out_file = scratch_folder + "/stdout.txt", err_file = scratch_folder + "/stderr.txt";
    std::string command = env + " " + binary + " " + args + " >" + out_file + " 2>" + err_file;
    int status = std::system(command.c_str());
    ProgramResult result;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = read_text(out_file);
    result.err = read_text(err_file);
    return result;
}

}  // namespace zv::test
