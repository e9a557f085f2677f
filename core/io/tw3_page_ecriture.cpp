// Writing one page of the native document.
#include "io/tw3_ecriture.h"
#include "io/tw3_fenetres.h"
#include "io/tw3_interne.h"
#include "io/tw3_page.h"
#include "model/compile_document.h"
#include "util/nan.h"
#include "util/statcalc.h"
#include "util/tavutil_fichier.h"

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

void EnTeteSection(int n, const QString& motCle)
{
    EcritEnTete(MarqueurSection, n, motCle);
}

// A column of values as far as it goes: a column shorter than the page's rows (memory refused
// while it grew) holds its first `taille` rows, and the others are missing.
struct TcolonneEcrite {
    const double* valeurs = nullptr;
    int taille = 0;
    double operator[](int i) const { return i < taille && valeurs ? valeurs[i] : NaN; }
};

// The columns of the quantities of an index list on the page.
std::vector<TcolonneEcrite> Colonnes(const std::array<TVecteur, 128>& colonnes, const TtableauIndex& liste,
                                     int n)
{
    std::vector<TcolonneEcrite> resultat;
    for (int j = 0; j < n; ++j) {
        const TVecteur& colonne = colonnes[liste[static_cast<std::size_t>(j)]];
        resultat.push_back({colonne.data(), static_cast<int>(colonne.size())});
    }
    return resultat;
}

// The same for uncertainties: a column never given has no storage and reads NaN on its rows.
std::vector<TcolonneEcrite> Colonnes(const TcolonnesDifferees& colonnes, const TtableauIndex& liste, int n)
{
    std::vector<TcolonneEcrite> resultat;
    for (int j = 0; j < n; ++j) {
        const TcolonneDifferee& colonne = colonnes[liste[static_cast<std::size_t>(j)]];
        const TVecteur* v = colonne.Stockage();
        resultat.push_back({v ? v->data() : nullptr, static_cast<int>(colonne.size())});
    }
    return resultat;
}

// The rows of a section: on each, every column's value followed by a blank, or `absent` for a
// column shorter than the rows when it is given (else such a column writes "Nan" past its end).
// Every row takes the same count of bytes, so that any run of rows can be put in its place alone.
class TlignesSection {
public:
    TlignesSection(const std::vector<TcolonneEcrite>& colonnes, int lignes, QByteArrayView absent)
        : colonnes_(colonnes), absent_(absent)
    {
        for (const TcolonneEcrite& colonne : colonnes) {
            const bool remplacee = colonne.taille < lignes && !absent.isEmpty();
            remplacees_.push_back(remplacee);
            largeur_ += remplacee ? static_cast<std::size_t>(absent.size()) : largeurReelFichier + 1;
        }
        largeur_ += 2;
    }

    std::size_t Largeur() const { return largeur_; }

    // Rows debut..fin-1 into sortie, (fin - debut) * Largeur() bytes.
    void Ecrit(int debut, int fin, char* sortie) const
    {
        for (int i = debut; i < fin; ++i) {
            for (std::size_t c = 0; c < colonnes_.size(); ++c) {
                if (remplacees_[c]) {
                    sortie = std::copy(absent_.begin(), absent_.end(), sortie);
                } else {
                    FormatReelFichier(colonnes_[c][i], sortie);
                    sortie[largeurReelFichier] = ' ';
                    sortie += largeurReelFichier + 1;
                }
            }
            *sortie++ = '\r';
            *sortie++ = '\n';
        }
    }

private:
    const std::vector<TcolonneEcrite>& colonnes_;
    QByteArrayView absent_;
    std::vector<bool> remplacees_;
    std::size_t largeur_ = 0;
};

// The blocks' memory, kept from one section of a document to the next: memory a process takes
// anew costs the system a fault on each of its pages, a large part of the writing on some
// machines. At most the blocks of one long section are kept (a few MiB), and none once the
// document is written: a long recording's would stay until its next save.
class TreserveBlocs {
public:
    // Room for taille bytes, not cleared: every byte is formatted before it is written.
    struct Tbloc {
        std::unique_ptr<char[]> octets;
        std::size_t taille = 0;
        char* data() { return octets.get(); }
        bool empty() const { return !octets; }
    };

    Tbloc Prend(std::size_t taille)
    {
        Tbloc bloc;
        {
            const std::lock_guard verrou(garde_);
            if (!blocs_.empty()) {
                bloc = std::move(blocs_.back());
                blocs_.pop_back();
            }
        }
        if (bloc.taille < taille)
            bloc = {std::make_unique_for_overwrite<char[]>(taille), taille};
        return bloc;
    }

    void Rend(Tbloc&& bloc)
    {
        const std::lock_guard verrou(garde_);
        if (blocs_.size() < maximum)
            blocs_.push_back(std::move(bloc));
    }

    void Vide()
    {
        std::vector<Tbloc> blocs;
        const std::lock_guard verrou(garde_);
        blocs.swap(blocs_);
    }

private:
    static constexpr std::size_t maximum = 8;
    std::mutex garde_;
    std::vector<Tbloc> blocs_;
};

TreserveBlocs reserveBlocs;

int FilsParDefaut()
{
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1U, 5U)) - 1;
}

// Blocks of rows formatted on worker threads, several ahead of the one the caller writes, and
// handed over in their order. Block b goes to room b % rooms; a worker (or the writer, rather than
// wait) takes the next block once its room has been written.
class TblocsParalleles {
public:
    TblocsParalleles(const TlignesSection& section, int lignes, int parBloc, int fils)
        : section_(section), lignes_(lignes), parBloc_(parBloc), nbreBlocs_((lignes + parBloc - 1) / parBloc),
          salles_(static_cast<std::size_t>(2 * fils))
    {
        try {
            for (Tsalle& salle : salles_)
                salle.octets = reserveBlocs.Prend(static_cast<std::size_t>(parBloc) * section.Largeur());
            for (int f = 0; f < fils; ++f)
                fils_.emplace_back([this] { Travaille(); });
        } catch (...) {
            Arrete();
            throw;
        }
    }
    ~TblocsParalleles() { Arrete(); }
    TblocsParalleles(const TblocsParalleles&) = delete;
    TblocsParalleles& operator=(const TblocsParalleles&) = delete;

    int NbreBlocs() const { return nbreBlocs_; }

    // The bytes of block b, once formatted; blocks are asked for in order, each after the
    // previous one has been written.
    QByteArrayView Bloc(int b)
    {
        std::unique_lock verrou(garde_);
        Tsalle& salle = Salle(b);
        while (salle.bloc != b) {
            // Rather than wait, the writer formats the next block itself, which keeps the work
            // going when the workers are slow to get a processor.
            if (Disponible()) {
                Formatte(verrou);
                continue;
            }
            attendu_ = b;
            pret_.wait(verrou, [&] { return salle.bloc == b || Disponible(); });
            attendu_ = -1;
        }
        return {salle.octets.data(), static_cast<qsizetype>(Octets(b))};
    }

    // Block b is written: its room takes another block.
    void Ecrit(int b)
    {
        bool reveille = false;
        {
            const std::lock_guard verrou(garde_);
            ecrits_ = b + 1;
            reveille = enAttente_ > 0;
        }
        if (reveille)
            libre_.notify_one();
    }

private:
    struct Tsalle {
        TreserveBlocs::Tbloc octets;
        int bloc = -1; // the block the room holds, once formatted
    };

    Tsalle& Salle(int b) { return salles_[static_cast<std::size_t>(b) % salles_.size()]; }

    std::size_t Octets(int b) const
    {
        return static_cast<std::size_t>(std::min(parBloc_, lignes_ - b * parBloc_)) * section_.Largeur();
    }

    // A block is left to take and its room is free.
    bool Disponible() const
    {
        return !arret_ && prochain_ < nbreBlocs_ && prochain_ < ecrits_ + static_cast<int>(salles_.size());
    }

    // Takes the next block and formats it into its room (verrou held on entry and on return).
    void Formatte(std::unique_lock<std::mutex>& verrou)
    {
        const int b = prochain_++;
        verrou.unlock();
        const int debut = b * parBloc_;
        section_.Ecrit(debut, std::min(debut + parBloc_, lignes_), Salle(b).octets.data());
        verrou.lock();
        Salle(b).bloc = b;
        if (attendu_ == b)
            pret_.notify_one();
    }

    void Travaille()
    {
        std::unique_lock verrou(garde_);
        for (;;) {
            const auto fini = [&] { return arret_ || prochain_ >= nbreBlocs_; };
            if (!Disponible() && !fini()) {
                ++enAttente_;
                libre_.wait(verrou, [&] { return Disponible() || fini(); });
                --enAttente_;
            }
            if (fini())
                return;
            Formatte(verrou);
        }
    }

    void Arrete()
    {
        {
            const std::lock_guard verrou(garde_);
            arret_ = true;
        }
        libre_.notify_all();
        for (std::thread& f : fils_)
            f.join();
        fils_.clear();
        for (Tsalle& salle : salles_)
            if (!salle.octets.empty())
                reserveBlocs.Rend(std::move(salle.octets));
    }

    const TlignesSection& section_;
    const int lignes_;
    const int parBloc_;
    const int nbreBlocs_;
    std::vector<Tsalle> salles_;
    std::vector<std::thread> fils_;
    std::mutex garde_;
    std::condition_variable pret_;  // the block the writer waits for is formatted
    std::condition_variable libre_; // a room has been written, or the work stops
    int prochain_ = 0;              // the next block to format
    int ecrits_ = 0;                // the blocks written
    int attendu_ = -1;              // the block the writer waits for
    int enAttente_ = 0;             // workers waiting for a room
    bool arret_ = false;
};

// The section's rows left for later in `sections`, their values copied or borrowed.
void DiffereLignes(const std::vector<TcolonneEcrite>& colonnes, int lignes, QByteArrayView absent,
                   std::vector<TsectionDifferee>& sections, bool empruntees)
{
    TsectionDifferee section;
    section.position = fichierTexte.TailleMemoire();
    section.lignes = lignes;
    section.absent = absent.toByteArray();
    for (const TcolonneEcrite& colonne : colonnes) {
        // Rows past either end of the copy read as the column's own rows past its end.
        const int n = std::max(std::min(colonne.taille, lignes), 0);
        section.tailles.push_back(n);
        if (empruntees) {
            section.empruntees.push_back(colonne.valeurs);
            continue;
        }
        section.valeurs.emplace_back();
        if (colonne.valeurs != nullptr)
            section.valeurs.back().assign(colonne.valeurs, colonne.valeurs + n);
    }
    sections.push_back(std::move(section));
}

// The section's head line and rows 0..lignes-1.
void EcritLignes(const QString& motCle, const std::vector<TcolonneEcrite>& colonnes, int lignes,
                 QByteArrayView absent)
{
    EnTeteSection(lignes, motCle);
    if (sectionsDifferees != nullptr) {
        DiffereLignes(colonnes, lignes, absent, *sectionsDifferees, sectionsEmpruntees);
        return;
    }
    // The rows go to the file alone; the bytes kept beside it name their values.
    if (sectionsEcrites != nullptr)
        DiffereLignes(colonnes, lignes, absent, *sectionsEcrites, true);
    const TlignesSection section(colonnes, lignes, absent);
    const int parBloc =
        static_cast<int>(std::clamp<std::size_t>(blocsEcritureTw3.octetsParBloc / section.Largeur(), 1,
                                                 static_cast<std::size_t>(std::max(lignes, 1))));
    const int fils = blocsEcritureTw3.fils >= 0 ? blocsEcritureTw3.fils : FilsParDefaut();
    std::unique_ptr<TblocsParalleles> blocs;
    if (fils > 0 && lignes / parBloc >= blocsEcritureTw3.blocsParalleles) {
        try {
            blocs = std::make_unique<TblocsParalleles>(section, lignes, parBloc, fils);
        } catch (const std::system_error&) {
            // No thread to be had: the rows are written by this one.
        }
    }
    if (blocs) {
        for (int b = 0; b < blocs->NbreBlocs(); ++b) {
            fichierTexte.EcritBrut(blocs->Bloc(b), false);
            blocs->Ecrit(b);
        }
        return;
    }
    TreserveBlocs::Tbloc paquet = reserveBlocs.Prend(static_cast<std::size_t>(parBloc) * section.Largeur());
    for (int debut = 0; debut < lignes; debut += parBloc) {
        const int fin = std::min(debut + parBloc, lignes);
        section.Ecrit(debut, fin, paquet.data());
        fichierTexte.EcritBrut(
            QByteArrayView(paquet.data(),
                           static_cast<qsizetype>(static_cast<std::size_t>(fin - debut) * section.Largeur())),
            false);
    }
    reserveBlocs.Rend(std::move(paquet));
}

// Parameters 1..n, in the order the document writes them.
void EcritParametres(const QString& motCle, const TableauParam& valeurs, int n)
{
    EnTeteSection(n, motCle);
    for (int k = 1; k <= n; ++k)
        EcritReelLigne(valeurs[etatEcritureTw3.ordreParam[static_cast<std::size_t>(k)]]);
}

// The rows up to the last one that holds an experimental value.
int LignesUtiles(const Tpage& page)
{
    const std::vector<TcolonneEcrite> colonnes = Colonnes(page.ValeurVar, indexVariabExp, NbreVariabExp);
    int r = page.nmes();
    const auto vide = [&](int i) {
        return std::all_of(colonnes.begin(), colonnes.end(),
                           [i](const TcolonneEcrite& colonne) { return std::isnan(colonne[i]); });
    };
    while (r > 0 && vide(r - 1))
        --r;
    return r;
}

void EcritValeurs(Tpage& page, int r)
{
    if (r <= 0)
        return;
    EcritLignes(QStringLiteral("VALEUR VAR"), Colonnes(page.ValeurVar, indexVariabExp, NbreVariabExp), r, {});
    if (NbreVariabPython > 0)
        EcritLignes(QStringLiteral("VALEUR PYTHON"),
                    Colonnes(page.ValeurVar, indexVariabPython, NbreVariabPython), r, {});
    if (const std::vector<int>& textes = etatEcritureTw3.variablesTexte; !textes.empty()) {
        EnTeteSection(r, QStringLiteral("TEXTE VAR"));
        for (const int index : textes)
            for (int i = 0; i < r; ++i)
                EcritLigne(page.getTexteVar(index, i));
    }
    if (page.incertDefinie() && !page.IncertCalculee()) {
        // A variable without an uncertainty column on the page writes 0 on each row.
        EcritLignes(QStringLiteral("INCERT VAR"), Colonnes(page.IncertVar, indexVariabExp, NbreVariabExp), r,
                    "0 ");
    }
}

void EcritConstantes(const Tpage& page)
{
    const auto parConstante = [](const QString& motCle, const TtableauIndex& liste, int n,
                                 const TableauGrandeur& valeurs) {
        EnTeteSection(n, motCle);
        for (int i = 0; i < n; ++i)
            EcritReelLigne(valeurs[liste[static_cast<std::size_t>(i)]]);
    };
    if (NbreConstExp > 0) {
        parConstante(QStringLiteral("VALEUR CONST"), indexConstExp, NbreConstExp, page.ValeurConst);
        parConstante(QStringLiteral("INCERT CONST"), indexConstExp, NbreConstExp, page.IncertConst);
    }
    if (NbreConstPython > 0)
        parConstante(QStringLiteral("VALEUR PYCONST"), indexConstPython, NbreConstPython, page.ValeurConst);
    if (NbreConstTexte > 0) {
        EnTeteSection(NbreConstTexte, QStringLiteral("TEXTE CONST"));
        for (int i = 0; i < NbreConstTexte; ++i)
            EcritLigne(page.TexteConst[indexConstTexte[static_cast<std::size_t>(i)]]);
    }
}

void EcritStatistiques(const Tpage& page)
{
    const TcalculStatistique& stat = page.Stat;
    if (!stat.StatOK || !statistiquesDuDocument)
        return;
    const int s = stat.Nbre();
    EnTeteSection(s, QStringLiteral("VALEUR STAT"));
    for (int i = 0; i < s; ++i)
        EcritReelLigne(i < static_cast<int>(stat.Donnees.size()) ? stat.Donnees[static_cast<std::size_t>(i)]
                                                                 : NaN);
    if (stat.ClasseStat != csAuto) {
        EnTeteSection(5, QStringLiteral("OPTSTAT"));
        EcritEntierLigne(stat.ClasseStat);
        EcritReelLigne(stat.EcartDist);
        EcritReelLigne(stat.DebutDist);
        EcritReelLigne(stat.Cible);
        EcritEntierLigne(stat.NbreClasse);
    }
}

void EcritModeles(const Tpage& page, int r)
{
    if (ModelePagesIndependantes && !page.TexteModeleP.isEmpty()) {
        EnTeteSection(static_cast<int>(page.TexteModeleP.size()), QStringLiteral("MODELEPAGE"));
        for (const QString& ligne : page.TexteModeleP)
            EcritLigne(ligne);
    }
    // The spectrum's interval unless it is the whole page, which a page without it gets back
    // when read: one that starts at the first row may still end before the last.
    if (page.debutFFT > 0 || (page.finFFT >= 0 && page.finFFT < r - 1)) {
        EnTeteSection(2, QStringLiteral("BORNES FFT"));
        EcritEntierLigne(page.debutFFT);
        EcritEntierLigne(page.finFFT);
    }
    const int p = etatEcritureTw3.nbreParam;
    if (p > 0) {
        EcritParametres(QStringLiteral("VALEUR PARAM"), page.ValeurParam[ParamNormal], p);
        EcritParametres(QStringLiteral("INCERT PARAM"), page.incertParam, p);
        EcritParametres(QStringLiteral("STDEV PARAM"), page.incert95Param, p);
    }
    const int k = NbreModelesEcrits(page);
    if (k > 0) {
        // The intervals as the rows written hold them, as they are read back.
        TableauBornes debut = page.Debut;
        TableauBornes fin = page.Fin;
        for (int m = 1; m <= k; ++m)
            BornesDansLignes(r, debut[m], fin[m]);
        EnTeteSection(k, QStringLiteral("DEBUT"));
        for (int m = 1; m <= k; ++m)
            EcritEntierLigne(debut[m]);
        EnTeteSection(k, QStringLiteral("FIN"));
        for (int m = 1; m <= k; ++m)
            EcritEntierLigne(fin[m]);
    }
}

void EcritMarques(Tpage& page, int index)
{
    if (!page.FNomFichierBitMap.isEmpty()) {
        if (!etatEcritureTw3.copie) {
            const QString avant = page.FNomFichierBitMap;
            page.VerifNomBitmap(etatEcritureTw3.nomFichier);
            etatEcritureTw3.documentChange |= page.FNomFichierBitMap != avant;
        }
        EnTeteSection(1, QStringLiteral("BITMAP"));
        EcritLigneAnsi(NomSansDossier(page.FNomFichierBitMap));
    }
    const TvueDocument& vue = VueDocument();
    if (page.indicateurP) {
        const int position = vue.PositionIndicateur(page.indicateurP);
        if (position >= 0) {
            EnTeteSection(1, QStringLiteral("INDICATEUR"));
            EcritEntierLigne(position);
        }
    }
    const std::vector<TdonneesEquivalence> equivalences = vue.Equivalences(index);
    if (!equivalences.empty()) {
        EnTeteSection(static_cast<int>(equivalences.size()), QStringLiteral("EQUIVALENCE"));
        char nombre[largeurReelFichier];
        for (const TdonneesEquivalence& e : equivalences) {
            QByteArray ligne;
            for (double x : {e.pente, e.ve, e.phe, e.x1, e.y1, e.x2, e.y2}) {
                FormatReelFichier(x, nombre);
                ligne.append(nombre, largeurReelFichier).append(' ');
            }
            ligne.append(QByteArray::number(e.x1i) + ' ' + QByteArray::number(e.y1i) + ' ' +
                         QByteArray::number(e.x2i) + ' ' + QByteArray::number(e.y2i));
            fichierTexte.EcritOctets(ligne);
        }
    }
    const int q = page.ListeRepere.Count();
    if (q > 0) {
        EnTeteSection(q, QStringLiteral("REPERE"));
        char nombre[largeurReelFichier];
        for (int i = 0; i < q; ++i) {
            const Trepere& repere = page.ListeRepere.Get(i);
            FormatReelFichier(repere.Valeur, nombre);
            EcritLigneAnsi(QString::fromLatin1(nombre, largeurReelFichier) + QLatin1Char('\t') +
                           repere.Texte);
        }
    }
}

} // namespace

TblocsEcritureTw3 blocsEcritureTw3;
std::vector<TsectionDifferee>* sectionsDifferees = nullptr;
bool sectionsEmpruntees = false;
std::vector<TsectionDifferee>* sectionsEcrites = nullptr;

void LibereReserveEcriture()
{
    reserveBlocs.Vide();
}

void EcritSectionDifferee(const TsectionDifferee& section, QIODevice& sortie)
{
    std::vector<TcolonneEcrite> colonnes;
    for (std::size_t c = 0; c < section.NbreColonnes(); ++c) {
        const std::span<const double> v = section.Valeurs(c);
        colonnes.push_back({v.empty() ? nullptr : v.data(), section.tailles[c]});
    }
    const TlignesSection lignes(colonnes, section.lignes, section.absent);
    // A few hundred KiB at a time, from memory of this thread's own.
    const int parBloc = static_cast<int>(std::max<std::size_t>((std::size_t{1} << 19) / lignes.Largeur(), 1));
    std::vector<char> paquet(static_cast<std::size_t>(parBloc) * lignes.Largeur());
    for (int debut = 0; debut < section.lignes; debut += parBloc) {
        const int fin = std::min(debut + parBloc, section.lignes);
        lignes.Ecrit(debut, fin, paquet.data());
        const auto n = static_cast<qint64>(static_cast<std::size_t>(fin - debut) * lignes.Largeur());
        if (sortie.write(paquet.data(), n) != n)
            throw EInOutError(sortie.errorString());
    }
}

void EcritPage(int index)
{
    Tpage& page = *tabPages[index];
    EcritEnTete(MarqueurFichier, 1, QStringLiteral("PAGE COMMENT"));
    EcritLigne(page.CommentaireP);
    // A copy leaves the page as it is: an empty last row may be the one the user is typing into.
    const int r = LignesUtiles(page);
    if (!etatEcritureTw3.copie && r != page.nmes()) {
        page.EcritNmes(r);
        etatEcritureTw3.documentChange = true;
    }
    EcritValeurs(page, r);
    EcritConstantes(page);
    EnTeteSection(2, QStringLiteral("OPTIONS"));
    EcritBooleenLigne(page.Active);
    EcritBooleenLigne(page.Experimentale);
    EcritStatistiques(page);
    EcritModeles(page, r);
    EcritMarques(page, index);
}

QString NomSansDossier(const QString& chemin)
{
    return chemin.mid(std::max(chemin.lastIndexOf(u'/'), chemin.lastIndexOf(u'\\')) + 1);
}
