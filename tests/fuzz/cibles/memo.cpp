// The calculation memo: each line of the input is one line of the memo, compiled as the
// quantities window does (comments set aside, FOR and END lines opening and closing loops) up to
// the first line that fails, then the compilation ends, which recalculates every page.
#include "fuzz_document.h"
#include "fuzz_outils.h"
#include "util/tavutil_texte.h"

namespace {

constexpr std::size_t tailleMax = 4096;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseDocument();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > tailleMax)
        return 0;
    fuzz::DocumentNeuf();
    // The angle unit and the SI mode change how a memo compiles: taken from the input's length.
    angleEnDegre = size & 1;
    uniteSIActive = size & 2;
    QStringList lignes = fuzz::Lignes(data, size);

    fuzz::Appelle("memo compilation", [&] {
        DebutCompilation();
        for (QString& ligne : lignes) {
            if (IsLigneCommentaire(ligne) || ligne.trimmed().isEmpty())
                continue;
            int pos = 0, lon = 0;
            bool ok;
            const QString debut = ligne.trimmed().left(4).toLower();
            if (debut.startsWith(QLatin1String("for ")))
                ok = CompileBoucle(ligne, pos, lon);
            else if (debut.startsWith(QLatin1String("end")))
                ok = FinBoucle();
            else
                ok = CompileLigneMemo(ligne, pos, lon);
            if (!ok) {
                fuzz::Exige(!texteErreurCompile.isEmpty(), "CompileLigneMemo",
                            QStringLiteral("a failure without a message"));
                fuzz::Exige(pos >= 0 && lon >= 0, "CompileLigneMemo",
                            QStringLiteral("a negative error position"));
                break;
            }
        }
        FinCompilation();
    });
    fuzz::Appelle("RecalculGeneral", [] { RecalculGeneral(); });
    return 0;
}
