// Text table files: the index listings and spectrum dumps told apart from the tables that the
// hand-over text reads.
#include "io/texte_echange.h"

#include "io/tw3_lecture_interne.h"
#include "model/compile_document.h"
#include "model/compile_pages.h"
#include "model/compile_parseur.h"
#include "model/nom_lu.h"
#include "reglages/tavmain_etat.h"
#include "util/erreurs.h"
#include "util/tavutil_texte.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <array>
#include <new>

namespace {

bool LitOctets(const QString& nom, QByteArray& octets)
{
    QFile fichier(nom);
    if (!fichier.open(QIODevice::ReadOnly)) {
        erreurFichier = fichier.errorString();
        return false;
    }
    octets = fichier.readAll();
    if (fichier.error() != QFileDevice::NoError) {
        erreurFichier = fichier.errorString();
        return false;
    }
    return true;
}

// The lines of a text: a byte-order signature chooses its encoding; without one the text is UTF-8
// when it reads as such, else 8-bit text.
QStringList DecoupeLignes(const QByteArray& octets)
{
    QString texte;
    if (const auto signature = QStringConverter::encodingForData(octets)) {
        QStringDecoder decodeur(*signature, QStringConverter::Flag::ConvertInitialBom);
        texte = decodeur(octets);
        // The signature itself is no character of the first line.
        if (texte.startsWith(QChar(0xFEFF)))
            texte.remove(0, 1);
    } else {
        QStringDecoder utf8(QStringConverter::Utf8);
        texte = utf8(octets);
        if (utf8.hasError())
            texte = QString::fromLatin1(octets);
    }
    QStringList lignes = texte.split(u'\n');
    for (QString& l : lignes)
        if (l.endsWith(u'\r'))
            l.chop(1);
    // The break that ends the last line opens no line of its own.
    if (!lignes.isEmpty() && lignes.back().isEmpty())
        lignes.removeLast();
    return lignes;
}

// A listing of a circuit simulator: a dashed line among the first seven, and right after it the
// names line, which holds the "Index" column.
bool EstListeIndex(const QStringList& lignes)
{
    for (int i = 0; i < 7 && i < lignes.size(); ++i)
        if (lignes[i].contains(QLatin1String("------------")))
            return i + 1 < lignes.size() && lignes[i + 1].contains(QLatin1String("Index"));
    return false;
}

// A spectrometer's dump: non-text bytes, then within its first 128 other characters the name of
// its ".spc" file ending a line. The table is what follows that line, doubled carriage returns
// made single.
bool CopieSpectreTexte(const QByteArray& octets, QByteArray& table)
{
    constexpr int nbreMaxAutres = 128;
    constexpr std::array<char, 5> suite = {'.', 's', 'p', 'c', '\r'};
    bool nul = false;
    int etat = 0;
    int autres = 0;
    qsizetype i = 0;
    for (; i < octets.size() && etat < 5 && autres <= nbreMaxAutres; ++i) {
        const char c = octets[i];
        if (c == '\0') {
            nul = true;
        } else if (c == suite[static_cast<std::size_t>(etat)]) {
            ++etat;
        } else if (c == '.' || c == 's' || c == 'p' || c == 'c' || c == '\r') {
            // A character of the suite out of its place leaves the state.
        } else {
            etat = 0;
            ++autres;
        }
    }
    if (!nul || etat != 5)
        return false;
    // The rest of the ".spc" line.
    while (i < octets.size() && octets[i] != '\n')
        ++i;
    if (i < octets.size())
        ++i;
    table.clear();
    table.reserve(octets.size() - i);
    for (; i < octets.size(); ++i)
        if (!(octets[i] == '\r' && !table.isEmpty() && table.back() == '\r'))
            table.append(octets[i]);
    return true;
}

} // namespace

bool ChargeLignesTexte(const QString& nom, QStringList& lignes)
{
    lignes.clear();
    QByteArray octets;
    if (!LitOctets(nom, octets))
        return false;
    lignes = DecoupeLignes(octets);
    return true;
}

bool TechangeTexte::ImporteFichierTableur(const QString& NomFichier)
{
    donnees.clear();
    QByteArray octets;
    if (!LitOctets(NomFichier, octets))
        return false;
    // A reader's fault is the file's: its format was not what the reader took it for.
    auto SansErreur = [](auto&& lit) {
        try {
            return lit();
        } catch (const EErreur&) {
        } catch (const std::bad_alloc&) {
        }
        erreurFichier = texteFormatIncorrect;
        return false;
    };
    // The ephemeris listings and index listings have readers of their own.
    auto Lecteur = [this, &SansErreur](auto&& lit) {
        modeAcquisition = acqFichier;
        erreurFichier.clear();
        const bool lu = SansErreur(lit);
        // A listing its reader gives up on without a word (an index listing without its dashes
        // or with too few columns) was not in the format it looked like.
        if (!lu && erreurFichier.isEmpty())
            erreurFichier = texteFormatIncorrect;
        donnees.clear();
        return lu;
    };
    if (QFileInfo(NomFichier).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0) {
        bool miriade = false;
        if (EstEphemerides(NomFichier, miriade)) {
            donnees = DecoupeLignes(octets);
            return Lecteur([&] { return ImporteEphemerides(miriade); });
        }
    }
    QStringList lignes = DecoupeLignes(octets);
    if (EstListeIndex(lignes)) {
        donnees = std::move(lignes);
        return Lecteur([this] { return ImporteListeIndex(); });
    }
    QByteArray table;
    donnees = CopieSpectreTexte(octets, table) ? DecoupeLignes(table) : std::move(lignes);
    const bool lu = SansErreur([this] {
        bool nouveau = LitDonneesNouveau();
        if (!nouveau) {
            erreurFichier = texteFormatIncorrect;
        } else if (SansAucunNombre()) {
            // Names and no number (a separator taken for another, a header alone): the file was
            // not read as the table it is. Without a single row, it holds no table at all (a
            // listing whose header words would otherwise name quantities).
            bool lignes = false;
            for (int p = 1; p <= NbrePages; ++p)
                lignes = lignes || (tabPages[p] && tabPages[p]->nmes() > 0);
            erreurFichier = lignes ? texteDonneesIncorrectes : texteFormatIncorrect;
            nouveau = false;
        }
        modeAcquisition = acqFichier;
        return nouveau;
    });
    donnees.clear();
    if (lu)
        DitCeQuiEstLaisse();
    return lu;
}

bool TechangeTexte::ImporteListeIndex()
{
    avecTab = sBlanc;
    int tirets = -1;
    for (int i = 1; i <= 6 && i < donnees.size() && tirets < 0; ++i)
        if (donnees[i].contains(QLatin1String("---------")))
            tirets = i;
    if (tirets < 0)
        return false;
    QString entete = Ligne(tirets + 1);
    if (const qsizetype tiret = entete.indexOf(u'-'); tiret >= 0)
        entete.remove(tiret, 1);
    QStringList noms, unites;
    DecoupeNoms(entete, noms, unites, true);
    for (int j = 0; j < 128; ++j) {
        DecodeVariab[j] = colonneSansGrandeur;
        isPrecVariab[j] = false;
    }
    NbrePrecVariab = 0;
    // Each column goes to the quantity of its own name: the unit follows the name's first letter,
    // "i" a current, "v" a voltage.
    for (int j = 0; j < noms.size(); ++j) {
        const QString nom = noms[j] + unites[j];
        QString unite;
        if (nom.startsWith(u'i'))
            unite = QStringLiteral("A");
        else if (nom.startsWith(u'v'))
            unite = QStringLiteral("V");
        const TcodeGrandeur index = AjouteGrandeurLue(nom, Variable, true);
        if (index == grandeurInconnue || tabGrandeurs[index]->genreG != Variable)
            continue;
        tabGrandeurs[index]->AffecteNomUnite(unite);
        DecodeVariab[j] = index;
    }
    if (NbreGrandeurs <= 2 || !AjoutePage())
        return false;
    modifDonnees = true;
    for (int i = tirets + 2; i < donnees.size(); ++i) {
        const QString& s = donnees[i];
        // The header repeated over the listing's pages, and the titles above it, are no rows.
        if (s.contains(QLatin1String("Index")) || s.contains(QLatin1String("-------")) || LigneVide(s) ||
            !IsLigneNombres(s))
            continue;
        LitLigneValeurs(false, s, static_cast<int>(noms.size()));
    }
    // The index only numbers the rows.
    if (DecodeVariab[0] != colonneSansGrandeur)
        SupprimeGrandeur(static_cast<TcodeGrandeur>(DecodeVariab[0]));
    return true;
}

bool TechangeTexte::AjouteFichierTableur(const QString& NomFichier)
{
    bool ajoute = false;
    if (ChargeLignesTexte(NomFichier, donnees)) {
        ajoutEnCours = true;
        // Reading the fields of the added file sets the display format of a column of times or
        // dates on the document's quantity: an add given up must leave the document as it was.
        std::vector<TnombreFormat> formats;
        for (int g = 0; g < NbreGrandeurs; ++g)
            formats.push_back(tabGrandeurs[g]->FormatU);
        const int resultat = LitDonneesAjout();
        if (resultat == resultatAjoutPage) {
            ajoute = true;
            DitCeQuiEstLaisse();
        } else if (resultat != resultatNouveauFichier) {
            for (int g = 0; g < NbreGrandeurs && g < static_cast<int>(formats.size()); ++g)
                tabGrandeurs[g]->FormatU = formats[static_cast<std::size_t>(g)];
        }
        if (resultat == resultatNouveauFichier) {
            const TmodeAcquisition mode = modeAcquisition;
            donnees.clear();
            ajoutEnCours = false;
            ajoute = OuvreNouveauDocument(NomFichier);
            if (ajoute && pageCourante >= 1 && pageCourante <= NbrePages) {
                Tpage& page = *tabPages[pageCourante];
                page.CommentaireP =
                    QFileInfo(NomFichier).fileName() + QStringLiteral(" : ") + page.CommentaireP;
                modeAcquisition = mode;
            }
        }
    }
    ajoutEnCours = false;
    donnees.clear();
    return ajoute;
}
