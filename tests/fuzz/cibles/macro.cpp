// The macro lines that outside programs send: each line of the input is cut into its command and
// argument. Nothing is raised; the command is the start of the line and the argument as written
// lies within it.
#include "fuzz_outils.h"
#include "io/macrodde.h"

namespace {

constexpr std::size_t tailleMax = 1 << 12;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > tailleMax)
        return 0;
    for (const QString& ligne : fuzz::Lignes(data, size)) {
        TligneMacro macro;
        fuzz::Appelle("DecoupeMacro", [&] { macro = DecoupeMacro(ligne); });
        fuzz::Exige(ligne.startsWith(macro.commande), "DecoupeMacro",
                    QStringLiteral("a command not at the start"));
        fuzz::Exige(ligne.contains(macro.brut), "DecoupeMacro",
                    QStringLiteral("an argument not in the line"));
        fuzz::Appelle("CommandeMacro", [&] { (void)CommandeMacro(macro.commande); });
    }
    return 0;
}
