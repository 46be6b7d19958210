// The reference for the library figures: lists a folder tree and reads every file, the
// way a native program would, and prints the median time of a few runs.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Each run starts from zeroed totals and walks the tree depth first, adding to the one Totals
// object passed by reference through the recursion. main times each walk with a steady clock and
// prints the middle time beside the counts of the last run.
struct Totals {
    std::size_t files = 0, bytes = 0;
};

void walk(const std::string& folder, Totals& totals) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    char buffer[65536];
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string path = folder + "/" + name;
        struct stat st {};
        // The entry is examined without following links, so a symbolic link to a folder never
        // counts as a folder here and a loop of links cannot make the recursion endless.
        if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            walk(path, totals);
            continue;
        }
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        std::string content;
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) content.append(buffer, static_cast<std::size_t>(n));
        close(fd);
        totals.files++;
        totals.bytes += content.size();
    }
    closedir(dir);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [RUNS]\n", argv[0]);
        return 2;
    }
    int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::vector<double> times;
    Totals totals;
    for (int i = 0; i < runs; i++) {
        totals = {};
        auto start = std::chrono::steady_clock::now();
        walk(argv[1], totals);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // Sorting first makes the middle element the median: 5 runs take index 2, and an even count
    // such as 4 also takes index 2, the upper of the two middle times.
    std::printf("{\"ms\": %.3f, \"files\": %zu, \"bytes\": %zu}\n", times[times.size() / 2], totals.files, totals.bytes);
    return 0;
}
