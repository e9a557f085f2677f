// The curve of the current page heard as a WAV file in the temporary folder.
#include "graph/graphetav.h"
#include "graph/graphetav_modes.h"
#include "graph/sortiegraphe.h"
#include "io/soncourbe.h"
#include "model/compile_document.h"
#include "model/compile_page.h"
#include "util/fft.h"
#include "util/tavutil_messages.h"

#include <QDir>

bool TgrapheTav::GenereSon()
{
    if (pageCourante < 1 || pageCourante > NbrePages || !tabPages[pageCourante] || courbes.Count() == 0)
        return false;
    Tpage& page = *tabPages[pageCourante];
    // dernier bounds both the search and the look at courbes[i + 1] further down, so neither index
    // leaves the list. The search does not test the last curve: with 3 curves and no match before
    // it, i stops at 2.
    const int dernier = courbes.Count() - 1;
    int i = 0;
    while (i < dernier && courbes[i]->Page != pageCourante)
        ++i;
    // Points shown as pixels under a smoothed line: the line is what is heard.
    if (i < dernier && courbes[i]->trace.contient(trPoint) && courbes[i]->Motif == mPixel &&
        courbes[i + 1]->trace.contient(trLigne))
        ++i;
    const TCourbe& c = *courbes[i];

    TvecteurSon son;
    switch (SonDeCourbe(ValeursCourbe(c.valX), ValeursCourbe(c.valY), page.debutFFT, page.finFFT, son)) {
    case scFait:
        break;
    case scTropCourte:
        AfficheErreur(QStringLiteral("The curve is too short to be heard."), 0);
        return false;
    case scAbscisse:
        AfficheErreur(QStringLiteral("The curve cannot be heard: its abscissa does not increase."), 0);
        return false;
    case scTropLente:
        AfficheErreur(QStringLiteral("The curve cannot be heard: it needs more than 1000 points per unit of its "
                                     "abscissa."),
                      0);
        return false;
    }
    // The page number gives each page its own file: page 3 writes tavinexo3.WAV, and hearing the
    // same page again reuses that name.
    const QString nom =
        QDir(repertoireTemp).filePath(QStringLiteral("tavinexo") + QString::number(pageCourante) + QStringLiteral(".WAV"));
    if (!son.ecrit(nom)) {
        AfficheErreur(QStringLiteral("The sound file %1 could not be written: check that the temporary "
                                     "folder exists and has free space.")
                          .arg(nom),
                      0);
        return false;
    }
    // The name and the frequency are recorded only once the file is written, so each earlier
    // return leaves the values of the previous sound in place. A missing page or an empty list of
    // curves returns false silently, whereas the refusals handled above show a message first.
    nomFichierSon = nom;
    frequenceSon = static_cast<int>(son.freqAudio);
    page.setNomFichierBitMap(nom);
    return true;
}
