// A driver for the fuzz targets where libFuzzer is not at hand (g++ builds): it mutates the
// seed files at random (bytes flipped, inserted, deleted; tags, separators and numbers put in;
// lines doubled) and runs the target on each result until the time is up.
//   fuzz_import_random SECONDS SEED_FILE...
// The input being run is kept in fuzz-current.input, so an input that aborts is left behind.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "fuzz_import_random SECONDS SEED_FILE...\n");
    return 2;
  }
  const double seconds = std::atof(argv[1]);
  std::vector<std::string> seeds;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    seeds.push_back(ss.str());
  }
  const char* tokens[] = {"*Bas\r\n", "*Klasser\r\n", "*Lag\r\n", "*#",    "*Speldag\r\n",
                          "*!",       "*Lottad\r\n",  "zz",       ",",     "-",
                          "=",        "\r\n",         "\n",       ";",     "0",
                          "9999",     "10001",        "-32769",   "32768", "4800",
                          "16",       "\x84",         "\xff",     "  "};
  std::mt19937_64 rng(12345);
  auto pick = [&](size_t n) {
    return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng) : 0;
  };
  const auto start = std::chrono::steady_clock::now();
  long runs = 0;
  while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
         seconds) {
    std::string s = seeds[pick(seeds.size())];
    for (size_t k = 0, edits = 1 + pick(8); k < edits; ++k) {
      const size_t at = pick(s.size() + 1);
      switch (pick(5)) {
        case 0:
          if (at < s.size()) s[at] = static_cast<char>(pick(256));
          break;
        case 1:
          s.insert(at, 1, static_cast<char>(pick(256)));
          break;
        case 2:
          if (at < s.size()) s.erase(at, 1 + pick(8));
          break;
        case 3:
          s.insert(at, tokens[pick(std::size(tokens))]);
          break;
        default: {  // a line doubled
          const size_t b = s.rfind('\n', at), e = s.find('\n', at);
          const size_t from = b == std::string::npos ? 0 : b + 1;
          if (e != std::string::npos && s.size() < 65536)
            s.insert(from, s.substr(from, e + 1 - from));
        }
      }
    }
    std::ofstream("fuzz-current.input", std::ios::binary) << s;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    ++runs;
  }
  std::printf("%ld inputs in %.0f s, no crash and no inconsistency\n", runs, seconds);
  return 0;
}
