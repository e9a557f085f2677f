// A long recording as users make them: 20 s at 48 kHz, 10^6 rows of t, x, y, with a derivative, a
// modulus, a smoothing and a filtered column computed from the expressions and a parabola fitted
// to x. Each action the user waits on is timed as the program runs it without its windows:
// reading the saved native and XML documents back (then compiling their expressions and showing
// the stored fit), opening the CSV table, compiling the four expressions, the fit, and deleting a
// row then undoing it. Each runs as long work of the windows' thread does, and the counter
// "frozen" is the longest it went without letting the events run. Each is printed beside reading
// the same CSV table with a plain loop, and its ratio to it. What the user waits on in the running
// program, its windows and their drawing included, is timed by scripts/temps-parcours.
#include "enregistrement_long.h"
#include "fenetre_modelisation.h"
#include "fit/commandesajustement.h"
#include "io/csv.h"
#include "io/tw3.h"
#include "io/tw3_empreinte.h"
#include "io/txml.h"
#include "model/compile.h"
#include "model/compile_undo.h"
#include "ratios.h"
#include "reglages/options_reglages.h"
#include "shell/tavmain_cadre.h"
#include "shell/tavmain_formats.h"
#include "shell/valeurs_memo.h"
#include "util/tavutil_messages.h"
#include "util/travail_long.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using enregistrement::nbreLignes;
const QStringList memo = enregistrement::Memo();
const QString modele = enregistrement::Modele();

QTemporaryDir& Dossier()
{
    static QTemporaryDir dossier;
    return dossier;
}

// The files go to a folder of their own, removed at the end, unless ENREGISTREMENT_LONG names one
// where they are left (to open them in the program), and read again by the next run.
QString Chemin(const char* nom)
{
    const QString garde = qEnvironmentVariable("ENREGISTREMENT_LONG");
    return garde.isEmpty() ? Dossier().filePath(QString::fromLatin1(nom)) : garde + QLatin1Char('/') + nom;
}

// The window of the fit: the model drawn over every row, as the graph shows it.
class FenetreLongue : public FenetreBench {
protected:
    bool ExtrapoleModele() const override { return true; }
};

TvueDocumentMemoire& Vue()
{
    static TvueDocumentMemoire vue;
    return vue;
}

FenetreLongue& Fenetre()
{
    static FenetreLongue fenetre;
    return fenetre;
}

// The fit's model made ready on the document as it stands, the parameters as they are.
void PrepareModele()
{
    FenetreLongue& f = Fenetre();
    f.lignes = QStringList{modele};
    f.etatModele.vide();
    NbreModeles = 0;
    NbreModelesDefinis = 0;
    int pos = 0, lon = 0;
    f.VerifSyntaxeModele(pos, lon);
    f.verifGraphe = false;
    f.PrepareModele();
    Tpage& page = *tabPages[pageCourante];
    page.Debut[1] = 0;
    page.Fin[1] = page.nmes() - 1;
}

// The parameters start where the program starts them for a model just typed.
void Ajuste()
{
    RazParametresPages();
    Fenetre().AjusteModeles(true);
}

bool CompileMemo()
{
    QStringList lignes = memo;
    return CompileLignesMemo(lignes).ok;
}

// The recording with its expressions compiled and its model fitted.
void Enregistrement()
{
    InitialisationCompile();
    FixeVueDocument(&Vue());
    RazDocument();
    avecLevenberg = true;
    avecChi2 = false;
    const char* unites[] = {"s", "V", "V"};
    int u = 0;
    for (const char* nom : {"t", "x", "y"}) {
        auto g = std::make_unique<Tgrandeur>();
        g->init(nom, unites[u++], QString(), Variable);
        AjouteGrandeur(g);
    }
    MajListesGrandeurs();
    NouvellePage();
    Tpage& page = *tabPages[1];
    page.EcritNmes(nbreLignes);
    for (int i = 0; i < nbreLignes; ++i) {
        const auto r = static_cast<std::size_t>(i);
        const enregistrement::Ligne ligne = enregistrement::Valeurs(i);
        page.ValeurVar[0][r] = ligne.t;
        page.ValeurVar[1][r] = ligne.x;
        page.ValeurVar[2][r] = ligne.y;
    }
    pageCourante = 1;
    CompileMemo();
    Vue().memo = memo;
    Vue().modele = QStringList{modele};
    PrepareModele();
    Ajuste();
}

// The files, written once from the recording: the native and XML documents and the CSV table
// of t, x and y (a names line, a units line, then the rows, about 34 MB).
void EcritFichiers()
{
    static bool ecrits = false;
    if (ecrits)
        return;
    ecrits = true;
    // Files left by an earlier run are read again as they are.
    if (!qEnvironmentVariable("ENREGISTREMENT_LONG").isEmpty() && QFile::exists(Chemin("long.tw3")) &&
        QFile::exists(Chemin("long.txml")) && QFile::exists(Chemin("long.csv"))) {
        InitialisationCompile();
        FixeVueDocument(&Vue());
        return;
    }
    Enregistrement();
    EcritFichierTw3(Chemin("long.tw3"), TmodeEcritureTw3::copie);
    EcritDocumentXML(Chemin("long.txml"));
    enregistrement::EcritCsv(Chemin("long.csv"));
}

// Runs the action once per iteration, as long work of the windows' thread: the counter "frozen"
// is the longest time, in seconds, that the action went without letting the events run.
template <typename Action> void Mesure(benchmark::State& etat, Action action)
{
    using horloge = std::chrono::steady_clock;
    horloge::time_point dernier;
    horloge::duration gel{};
    FixePompeMessages([&] {
        const horloge::time_point maintenant = horloge::now();
        gel = std::max(gel, maintenant - dernier);
        dernier = maintenant;
    });
    for (auto _ : etat) {
        dernier = horloge::now();
        {
            // With BANC_PERF naming the control pipe of a profiler started with its recording
            // held ("perf record -D -1 --control fifo:PIPE"), the action alone is recorded.
            QFile profileur(qEnvironmentVariable("BANC_PERF"));
            if (profileur.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                profileur.write("enable\n");
            const TtravailLong travail;
            action();
            if (profileur.isOpen())
                profileur.write("disable\n");
        }
        gel = std::max(gel, horloge::now() - dernier);
    }
    FixePompeMessages({});
    etat.counters["frozen"] = std::chrono::duration<double>(gel).count();
}

// The reference: the CSV table read into three columns by a plain std::from_chars loop over its
// bytes.
void BM_LectureBoucle(benchmark::State& etat)
{
    EcritFichiers();
    enregistrement::LectureBoucle boucle;
    const QString nom = Chemin("long.csv");
    Mesure(etat, [&] {
        boucle.Lit(nom);
        benchmark::DoNotOptimize(boucle.colonnes[2].data());
    });
}

// Reading a saved document as a new one, then what the windows do after the read: the
// expressions compiled and the stored fit shown.
void Relit(const char* fichier, bool xml)
{
    RazDocument();
    Vue().Vide();
    NomFichierData = Chemin(fichier);
    const bool lu = xml ? LitDocumentXML(NomFichierData) : LitFichierTw3();
    if (!lu)
        return;
    QStringList lignes = Vue().memo;
    CompileLignesMemo(lignes);
    PrepareModele();
    Fenetre().AjusteModeles(false);
}

void BM_RelectureTw3(benchmark::State& etat)
{
    EcritFichiers();
    Mesure(etat, [] { Relit("long.tw3", false); });
    if (NbrePages != 1 || tabPages[1]->nmes() != nbreLignes)
        etat.SkipWithError("the document did not come back");
}

void BM_RelectureTxml(benchmark::State& etat)
{
    EcritFichiers();
    Mesure(etat, [] { Relit("long.txml", true); });
    if (NbrePages != 1 || tabPages[1]->nmes() != nbreLignes)
        etat.SkipWithError("the document did not come back");
}

void BM_OuvertureCsv(benchmark::State& etat)
{
    EcritFichiers();
    Mesure(etat, [&] {
        RazDocument();
        if (!ImporteFichierCSV(Chemin("long.csv"), true, false))
            etat.SkipWithError("the table was not read");
    });
    if (NbrePages != 1 || tabPages[1]->nmes() != nbreLignes)
        etat.SkipWithError("the rows did not all come");
}

void BM_Compilation(benchmark::State& etat)
{
    EcritFichiers();
    Enregistrement();
    Mesure(etat, [&] {
        if (!CompileMemo())
            etat.SkipWithError("the expressions did not compile");
    });
}

// One line of the memo alone (its index is the argument) on the recording: which column costs what.
// The others are compiled away first, so that the line computes its own column.
void BM_ColonneSeule(benchmark::State& etat)
{
    EcritFichiers();
    Enregistrement();
    const auto ligne = static_cast<int>(etat.range(0));
    etat.SetLabel(memo[ligne].toStdString());
    Mesure(etat, [&] {
        QStringList lignes{memo[ligne]};
        if (!CompileLignesMemo(lignes).ok)
            etat.SkipWithError("the expression did not compile");
    });
}

void BM_Ajustement(benchmark::State& etat)
{
    EcritFichiers();
    Enregistrement();
    Mesure(etat, [] { Ajuste(); });
    if (!tabPages[1]->ModeleCalcule)
        etat.SkipWithError("the fit failed");
}

// A row deleted from the middle of the page, then the deletion undone, as the table's commands
// do: each computes again what the change reaches (the deletion the columns of the whole page,
// the undo what no longer holds) and nothing more.
void BM_SuppressionAnnulation(benchmark::State& etat)
{
    EcritFichiers();
    Enregistrement();
    Mesure(etat, [] {
        Tpage& page = *tabPages[1];
        SupprimeLignes(page, nbreLignes / 2, nbreLignes / 2);
        if (std::unique_ptr<Tsauvegarde> record = pileSauvegarde.Pop())
            record->Restaure();
    });
    if (tabPages[1]->nmes() != nbreLignes)
        etat.SkipWithError("the row did not come back");
}

// The frame as far as the document's roads go: no window, no question (the user says No).
class CadreBanc : public TcadreDocument {
public:
    TreponseSauve QuestionSauve(const QString&) override { return TreponseSauve::non; }
    bool EnregistreSous() override { return false; }
    void OuvreFenetresDocument() override {}
    void FermeFenetresDependantes() override {}
    void Attente(bool) override {}
    void AjouteFichierRecent(const QString&) override {}
    void RetireFichierRecent(const QString&) override {}
    void FixeTitre(const QString& t) override { titre_ = t; }
    QString Titre() const override { return titre_; }
    bool GrandeursDevant() const override { return false; }
    void MinimiseFenetres() override {}
    void MontreFenetreDocument(bool) override {}
    void MajPanelPage() override {}
    void UpdateMenuItems() override {}

private:
    QString titre_;
};

// Opening the saved native document over the recording through the frame's road, as File > Open
// does: the question whether the document changed, the copy kept of it until the file is read,
// the read, the digest of what was read, then what the windows do after it (the expressions
// compiled and the stored fit shown).
void BM_ReouvertureCadre(benchmark::State& etat)
{
    EcritFichiers();
    LecteursParDefaut();
    CadreBanc cadre;
    for (auto _ : etat) {
        etat.PauseTiming();
        Enregistrement();
        NomFichierData = Chemin("long.tw3");
        cadre.NoteEmpreinteSauvee(ChoixEnregistrement(NomFichierData));
        etat.ResumeTiming();
        const TtravailLong travail;
        if (!cadre.LitFichier(Chemin("long.tw3"), true, false)) {
            etat.SkipWithError("the document was not read");
            break;
        }
        QStringList lignes = Vue().memo;
        CompileLignesMemo(lignes);
        PrepareModele();
        Fenetre().AjusteModeles(false);
    }
    if (NbrePages != 1 || tabPages[1]->nmes() != nbreLignes)
        etat.SkipWithError("the document did not come back");
}

// A save as the File menu makes it: the document written, then what a later question compares
// it with (its digest) taken, summed by the writer unless the save changed the document.
void BM_EnregistrementTw3(benchmark::State& etat)
{
    EcritFichiers();
    Enregistrement();
    const QString nom = Chemin("enregistre.tw3");
    Mesure(etat, [&] {
        if (!EcritFichierTw3(nom, TmodeEcritureTw3::sauvegarde) ||
            !(PrendEmpreinteEcrite(nom).has_value() || EmpreinteDocument().has_value()))
            etat.SkipWithError("the document was not saved");
    });
}

void BM_EnregistrementTxml(benchmark::State& etat)
{
    EcritFichiers();
    Enregistrement();
    Mesure(etat, [&] {
        EcritDocumentXML(Chemin("enregistre.txml"));
        if (!EmpreinteDocument())
            etat.SkipWithError("the digest was not taken");
    });
}

// The digest alone, which an open, a save and the question before replacing the document take.
void BM_Empreinte(benchmark::State& etat)
{
    EcritFichiers();
    Enregistrement();
    Mesure(etat, [&] {
        if (!EmpreinteDocument())
            etat.SkipWithError("the digest was not taken");
    });
}

} // namespace

BENCHMARK(BM_LectureBoucle)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RelectureTw3)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RelectureTxml)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OuvertureCsv)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Compilation)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ColonneSeule)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Ajustement)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SuppressionAnnulation)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReouvertureCadre)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EnregistrementTw3)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EnregistrementTxml)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Empreinte)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    // The runs repeated and interleaved: a machine whose load changes weighs on every action alike.
    constexpr int repetitions = 5;
    const std::string fois = "/iterations:1";
    const auto mesure = [&](const char* nom) { return std::string(nom) + fois; };
    const std::string reference = mesure("BM_LectureBoucle");
    return ratios::ExecuteAlterne(argc, argv, repetitions,
                                  {{mesure("BM_RelectureTw3"), reference, "goal: 1 s"},
                                   {mesure("BM_RelectureTxml"), reference, "goal: 1 s"},
                                   {mesure("BM_OuvertureCsv"), reference, "goal: 1 s"},
                                   {mesure("BM_Compilation"), reference, "goal: 0.5 s"},
                                   {mesure("BM_Ajustement"), reference, "goal: 0.5 s"},
                                   {mesure("BM_SuppressionAnnulation"), reference, "goal: 0.3 s"}});
}
