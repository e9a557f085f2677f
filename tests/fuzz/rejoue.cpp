// Replays saved inputs through one fuzz target once each, without fuzzing: every file named on the
// command line, and every file of every folder named there (a missing folder holds nothing). An
// input that crashes, breaks the reader's contract (the target aborts), runs longer than the time
// limit or takes more memory than the limit fails the run with its file name.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

// Generous beside the fuzzer's limits: the replay runs in unoptimised sanitizer builds too.
constexpr unsigned tempsMaxSecondes = 20;
constexpr long memoireMaxKo = 1024L * 1024;

char entreeCourante[4096];

void surTempsDepasse(int)
{
    const char debut[] = "fuzz replay: time limit exceeded on ";
    (void)!write(2, debut, sizeof debut - 1);
    (void)!write(2, entreeCourante, std::strlen(entreeCourante));
    (void)!write(2, "\n", 1);
    _exit(3);
}

long memoireCouranteKo()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, residentes = 0;
    statm >> pages >> residentes;
    return residentes * (sysconf(_SC_PAGESIZE) / 1024);
}

long picMemoireKo()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::vector<std::filesystem::path> entrees(int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> chemins;
    for (int i = 1; i < argc; ++i) {
        const fs::path chemin(argv[i]);
        if (fs::is_directory(chemin)) {
            std::vector<fs::path> dossier;
            for (const auto& e : fs::recursive_directory_iterator(chemin))
                if (e.is_regular_file())
                    dossier.push_back(e.path());
            std::sort(dossier.begin(), dossier.end());
            chemins.insert(chemins.end(), dossier.begin(), dossier.end());
        } else if (fs::is_regular_file(chemin)) {
            chemins.push_back(chemin);
        }
    }
    return chemins;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    std::signal(SIGALRM, surTempsDepasse);

    const auto chemins = entrees(argc, argv);
    for (const auto& chemin : chemins) {
        std::ifstream fichier(chemin, std::ios::binary);
        const std::vector<char> octets{std::istreambuf_iterator<char>(fichier),
                                       std::istreambuf_iterator<char>()};
        std::snprintf(entreeCourante, sizeof entreeCourante, "%s", chemin.c_str());
        // Named before it runs, so that a crash shows which input caused it.
        std::fprintf(stderr, "fuzz replay: %s\n", entreeCourante);

        const long avant = memoireCouranteKo();
        alarm(tempsMaxSecondes);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(octets.data()), octets.size());
        alarm(0);
        const long pic = picMemoireKo();
        if (pic - avant > memoireMaxKo) {
            std::fprintf(stderr, "fuzz replay: %ld MB taken by %s\n", (pic - avant) / 1024, entreeCourante);
            return 2;
        }
    }
    // A target without a single saved input tests nothing: that fails too.
    std::printf("fuzz replay: %zu inputs\n", chemins.size());
    return chemins.empty() ? 1 : 0;
}
