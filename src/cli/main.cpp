// ligora-cli: the league core without windows, on the same data directory and settings.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/CliUserPort.h"

namespace ligora::cli {

namespace {
// Each command head is padded to 34 columns so the help texts line up; a longer head gets only the
// single space.
void printHelp(std::ostream& out) {
  out << "Användning: ligora-cli [--data KATALOG] [--yes] KOMMANDO [ARGUMENT...]\n\n"
         "  --data KATALOG  databibliotek i stället för det som är sparat i inställningarna\n"
         "  --yes           svara Ja på programmets frågor\n"
         "  --now \"ÅÅÅÅ-MM-DD TT:MM:SS\"  programmets klocka fast på denna tid\n"
         "  --help          denna text\n"
         "  --version       programmets version\n\nKommandon:\n";
  for (const auto& c : Commands()) {
    // A command with an empty usage shows its name alone, with no trailing space.
    std::string head = std::string(c.name) + (c.usage[0] ? " " : "") + c.usage;
    out << "  " << head;
    for (size_t i = head.size(); i < 34; ++i) out << ' ';
    out << ' ' << c.help << '\n';
  }
}
}  // namespace

}  // namespace ligora::cli

int main(int argc, char** argv) {
  using namespace ligora::cli;
  std::vector<std::string> args(argv + 1, argv + argc);
  CliUserPort port(std::cerr, false);
  ligora::Messages messages(port);
  std::optional<std::string> dataDir;
  bool assumeYes = false;
  ligora::SystemClock systemClock;
  std::optional<ligora::FixedClock> fixedClock;

  // Global options are read only up to the first other word, which starts the command. --data and
  // --now consume the next argument, and a repeated option overrides the earlier one.
  size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      printHelp(std::cout);
      return 0;
    } else if (a == "--version") {
      std::cout << "ligora-cli " << LIGORA_VERSION << '\n';
      return 0;
    } else if (a == "--data") {
      if (i + 1 >= args.size()) {
        std::cerr << "--data kräver en katalog\n";
        return 2;
      }
      dataDir = args[++i];
    } else if (a == "--now") {
      ligora::LocalDateTime t;
      if (i + 1 >= args.size() || !ligora::ParseDateTime(args[i + 1], t)) {
        std::cerr << "--now kräver en tid \"ÅÅÅÅ-MM-DD TT:MM:SS\"\n";
        return 2;
      }
      fixedClock.emplace(t);
      ++i;
    } else if (a == "--yes") {
      assumeYes = true;
      // Both the context flag and the port are set, so questions going through the port are
      // answered Yes as well.
      port.setAssumeYes(true);
    } else {
      break;
    }
  }
  if (i >= args.size()) {
    printHelp(std::cerr);
    return 2;
  }
  // With --now, the fixed clock replaces the system clock for the whole command.
  ligora::Clock& clock = fixedClock ? static_cast<ligora::Clock&>(*fixedClock) : systemClock;
  Context ctx{dataDir, assumeYes, std::cout, std::cerr, messages, clock};
  // Longest match first, so "store dump" wins over a command "store".
  const Command* best = nullptr;
  size_t bestWords = 0;
  // Each command name is split at spaces and compared word by word with the arguments after the
  // options. For example, "mail send --to x" matches "mail send" with two words, and rest becomes
  // "--to x".
  for (const auto& c : Commands()) {
    std::vector<std::string> words;
    for (const char* p = c.name; *p;) {
      const char* sp = std::strchr(p, ' ');
      words.emplace_back(p, sp ? sp : p + std::strlen(p));
      p = sp ? sp + 1 : p + std::strlen(p);
    }
    // A name with more words than the remaining arguments cannot match and is skipped.
    if (i + words.size() > args.size()) continue;
    bool match = true;
    for (size_t w = 0; w < words.size(); ++w) match = match && args[i + w] == words[w];
    if (match && words.size() > bestWords) {
      best = &c;
      bestWords = words.size();
    }
  }
  if (!best) {
    std::cerr << "okänt kommando: " << args[i] << "\n";
    printHelp(std::cerr);
    return 2;
  }
  std::vector<std::string> rest(args.begin() + static_cast<long>(i + bestWords), args.end());
  return best->run(ctx, rest);
}
