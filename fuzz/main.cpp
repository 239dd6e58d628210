// fuzzer --list
// fuzzer --target=NAME CORPUS-DIRECTORY [LIBFUZZER-OPTION...]     see fuzz/run
#include "core/calls.h"
#include "support/files.h"
#include "target.h"

#include <filesystem>

namespace rized::fuzz {
namespace {

// Lets libFuzzer drive one target chosen by name. Other files call addTargets while their globals
// are initialised, so the list is a local static, built on first use whatever the order of those
// files. LLVMFuzzerInitialize then has start pick and prepare the target and store its seeds,
// after which each input goes to that target's run.
std::vector<Target>& allTargets()
{
    static std::vector<Target> targets;
    return targets;
}

// Points into the list, so adding targets after start could leave it dangling.
const Target* gTarget = nullptr;

[[noreturn]] void stop(const char* problem)
{
    std::fprintf(stderr, "fuzzer: %s\n", problem);
    std::exit(2);
}

void start(const std::vector<std::string>& words)
{
    if (words.size() == 1 && words[0] == "--list") {
        for (const Target& target : allTargets())
            std::puts(target.name.c_str());
        std::exit(0);
    }
    if (!std::filesystem::exists(sim::kStateDirectory))
        stop("the targets overwrite system files, so they run only in the sandbox: use ./dev fuzz");

    for (const Target& target : allTargets()) {
        if (words.size() >= 2 && words[0] == "--target=" + target.name)
            gTarget = &target;
    }
    if (gTarget == nullptr)
        stop("name a target and a corpus directory");

    const Seeds seeds = gTarget->prepare();
    sim::keepJournal(false);
    // When words[1] is a single input file to replay, not a directory, no seeds are written.
    for (size_t i = 0; i < seeds.size() && !std::filesystem::is_regular_file(words[1]); ++i)
        test::putFile(words[1] + "/seed-" + std::to_string(i), seeds[i]);
}

} // namespace

bool addTargets(const std::vector<Target>& targets)
{
    allTargets().insert(allTargets().end(), targets.begin(), targets.end());
    return true;
}

Bytes seed(uint8_t choice, ByteView bytes)
{
    // LLVMFuzzerTestOneInput undoes this layout: choice 3 with byte AA is stored as 03 AA.
    Bytes input{bytes.begin(), bytes.end()};
    input.insert(input.begin(), choice);
    return input;
}

Seeds seedsFor(uint8_t choices, ByteView bytes)
{
    Seeds seeds;
    for (uint8_t choice = 0; choice < choices; ++choice)
        seeds.push_back(seed(choice, bytes));
    return seeds;
}

} // namespace rized::fuzz

extern "C" int LLVMFuzzerInitialize(int* count, char*** words)
{
    rized::fuzz::start({*words + 1, *words + *count});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An empty input has no choice byte to read.
    if (size > 0)
        rized::fuzz::gTarget->run(data[0], {data + 1, data + size});
    return 0;
}
