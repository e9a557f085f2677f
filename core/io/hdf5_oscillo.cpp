/*
 * Imports an oscilloscope waveform file by running a separate reading program, parsing the bytes
 * it prints and building a page from them. ImporteFichierHDF5 wraps LitFichierHDF5, where
 * LanceLecteur gathers the child's output, LitSortie checks it into a Tonde, and CreeTemps then
 * AjouteVoie fill the document. The output is checked whole before the first quantity is added, so
 * a truncated or malformed one adds none. The time column must come before the channels, which go
 * on the current page. Running out of memory travels as std::bad_alloc up to ImporteFichierHDF5.
 */
#include "io/hdf5_oscillo.h"
#include "io/hdf5_lecteur.h"
#include "io/textes_lecture.h"

#include "model/compile_document.h"
#include "model/compile_pages.h"
#include "model/compile_parseur.h"
#include "reglages/tavmain_etat.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace lecteurhdf5;

const QString texteFormeNonOscillo = QStringLiteral("not an oscilloscope waveform file");
const QString texteEndommage = QStringLiteral("The file is damaged: the HDF5 library failed on it");
const QString texteSansFin = QStringLiteral("The HDF5 library did not finish reading the file");

// The reading program put in place of the one built with the program (tests).
QString lecteurImpose;

// How long the reading may take: a file read to its 65,535 rows a channel takes a fraction of a
// second; a library caught in a damaged file's structures is stopped.
constexpr int delaiLectureMs = 30000;

// The whole output the reading program may give: the header and its channels in full.
constexpr qsizetype tailleSortieMax = 1024 + qsizetype(cVoiesMax) * (4 + 4 * qsizetype(cLignesMax));

// Tried in order: the program set by FixeLecteurHDF5, the one in the running program's own folder,
// then the path fixed at build time. That last path is returned unchecked; if it cannot be
// started, the message of LitFichierHDF5 names it.
QString CheminLecteur()
{
    if (!lecteurImpose.isEmpty())
        return lecteurImpose;
    // /proc/self/exe links to the running executable, so the folder found does not depend on the
    // current directory.
    const QString voisin = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath() +
                           QStringLiteral("/tavinexo-hdf5");
    if (QFileInfo(voisin).isExecutable())
        return voisin;
    return QStringLiteral(TAV_LECTEUR_HDF5);
}

// lue needs both the end of the output and an exit status of 0; echec covers a crash, another
// status, a failed poll or read, and too much output.
enum class Tissue { lue, pasDemarre, echec, sansFin };

// Runs the reading program on the file and gathers its standard output until it ends; it is
// stopped past the delay.
Tissue LanceLecteur(const QString& lecteur, const QByteArray& fichier, QByteArray& sortie)
{
    int tube[2];
    // Close-on-exec keeps both ends of the pipe out of the child, except the copy that dup2 makes
    // as its standard output, which stays open.
    if (pipe2(tube, O_CLOEXEC) != 0)
        return Tissue::pasDemarre;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, tube[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const QByteArray programme = QFile::encodeName(lecteur);
    char* arguments[] = {const_cast<char*>(programme.constData()), const_cast<char*>(fichier.constData()),
                         nullptr};
    pid_t pid = -1;
    const int lance = posix_spawn(&pid, programme.constData(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its own writing end: while it stayed open, read would never report the
    // end of the output.
    close(tube[1]);
    if (lance != 0) {
        close(tube[0]);
        return Tissue::pasDemarre;
    }

    QElapsedTimer chrono;
    chrono.start();
    bool finie = false, tropLongue = false, tropGrande = false;
    char tampon[65536];
    while (!finie) {
        // The time left is worked out again on each turn, so the delay bounds the whole reading,
        // not each wait: after 12 s, poll waits at most 18 s more.
        const qint64 reste = delaiLectureMs - chrono.elapsed();
        if (reste <= 0) {
            tropLongue = true;
            break;
        }
        pollfd attente{tube[0], POLLIN, 0};
        const int pret = poll(&attente, 1, int(reste));
        if (pret < 0 && errno != EINTR)
            break;
        if (pret <= 0)
            continue;
        const ssize_t n = read(tube[0], tampon, sizeof tampon);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Only a read of 0 bytes, the closed pipe, is a proper end; an error leaves finie
            // false and the child is killed below.
            finie = n == 0;
            break;
        }
        // Checked before appending, so sortie never exceeds the limit: 1024 + 128 * (4 + 4 *
        // 65535) = 33,555,456 bytes.
        if (sortie.size() + n > tailleSortieMax) {
            tropGrande = true;
            break;
        }
        sortie.append(tampon, n);
    }
    close(tube[0]);
    if (!finie)
        kill(pid, SIGKILL);
    int statut = 0;
    // The child is waited for on every path, killed or not, so that no zombie process remains; a
    // signal only restarts the wait.
    while (waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
    }
    // The delay is tested first: a child killed for it has not exited normally either and would
    // otherwise be reported as echec.
    if (tropLongue)
        return Tissue::sansFin;
    if (!finie || tropGrande || !WIFEXITED(statut) || WEXITSTATUS(statut) != 0)
        return Tissue::echec;
    return Tissue::lue;
}

// What the reading program found, read from its output; False when the output is not whole.
struct Tonde {
    Tetat etat = etatIllisible;
    bool temps = false;
    std::int32_t NumPoints = 0, pas = 1;
    double XInc = 0, XOrg = 0;
    std::vector<std::vector<float>> voies;
};

// Reads the bytes from front to back; a failed read leaves position_ where it was. It holds a
// reference, so the QByteArray must outlive it.
class Tsortie {
public:
    explicit Tsortie(const QByteArray& octets) : octets_(octets) {}
    template <typename T> bool lit(T& valeur)
    {
        return litOctets(reinterpret_cast<char*>(&valeur), sizeof(T));
    }
    bool litOctets(char* destination, qsizetype taille)
    {
        // The size is compared with the bytes left rather than added to the position, so a large
        // size cannot overflow a sum.
        if (taille < 0 || octets_.size() - position_ < taille)
            return false;
        std::memcpy(destination, octets_.constData() + position_, std::size_t(taille));
        position_ += taille;
        return true;
    }
    bool attend(const char* marque, qsizetype taille)
    {
        if (octets_.size() - position_ < taille ||
            std::memcmp(octets_.constData() + position_, marque, taille) != 0)
            return false;
        position_ += taille;
        return true;
    }
    bool finie() const { return position_ == octets_.size(); }

private:
    const QByteArray& octets_;
    qsizetype position_ = 0;
};

bool LitSortie(const QByteArray& octets, Tonde& onde)
{
    Tsortie s(octets);
    std::int32_t etat = 0;
    if (!s.attend(cMarque, sizeof cMarque) || !s.lit(etat))
        return false;
    // Any other state ends the output: 8 bytes of mark and 4 of state, and one byte more makes it
    // invalid.
    if (etat != etatLu) {
        onde.etat = Tetat(etat);
        return s.finie() && (etat == etatPasHDF5 || etat == etatIllisible || etat == etatMemoire);
    }
    onde.etat = etatLu;
    std::int32_t temps = 0, voies = 0;
    if (!s.lit(temps) || (temps != 0 && temps != 1))
        return false;
    onde.temps = temps == 1;
    // The quotient is the number of rows: 100,000 points with a step of 2 give 50,000. Above
    // cLignesMax the output is refused, as is a step below 1, which also rules out dividing by
    // zero here and in CreeTemps.
    if (onde.temps && (!s.lit(onde.NumPoints) || !s.lit(onde.pas) || !s.lit(onde.XInc) || !s.lit(onde.XOrg) ||
                       onde.NumPoints <= 0 || onde.pas < 1 || onde.NumPoints / onde.pas > cLignesMax))
        return false;
    if (!s.lit(voies) || voies < 0 || voies > cVoiesMax || (voies > 0 && !onde.temps))
        return false;
    for (std::int32_t k = 0; k < voies; ++k) {
        std::int32_t n = 0;
        // The count is bounded before the vector is allocated, so a wrong one cannot ask for more
        // than a page's rows.
        if (!s.lit(n) || n < 0 || n > onde.NumPoints / onde.pas)
            return false;
        std::vector<float> valeurs(static_cast<std::size_t>(n));
        if (!s.litOctets(reinterpret_cast<char*>(valeurs.data()), qsizetype(n) * qsizetype(sizeof(float))))
            return false;
        onde.voies.push_back(std::move(valeurs));
    }
    return s.attend(cFin, sizeof cFin) && s.finie();
}

// The time column and the page, made by the group that gave the times.
void CreeTemps(const Tonde& onde)
{
    const TcodeGrandeur t = AjouteGrandeurExp(QStringLiteral("t"), Variable);
    if (t == grandeurInconnue)
        return;
    tabGrandeurs[t]->fonct->expression = QStringLiteral("time");
    tabGrandeurs[t]->AffecteNomUnite(QStringLiteral("s"));
    MajListesGrandeurs();
    if (!AjoutePage())
        return;
    Tpage& page = *tabPages[pageCourante];
    const int n = onde.NumPoints / onde.pas;
    page.EcritNmes(n);
    // A page that did not take the n rows is treated as a lack of memory, before the loop writes n
    // values into its column.
    if (page.nmes() != n)
        throw std::bad_alloc();
    TVecteur& v = page.ValeurVar[t];
    // The rows are pas points apart: with XOrg = 0, XInc = 1e-6 and pas = 2, row 3 is at 6e-6 s.
    // The product starts with i * XInc, in double, so it cannot overflow an int.
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = onde.XOrg + i * onde.XInc * onde.pas;
}

// A channel on the page, as far as it goes up to the page's rows.
void AjouteVoie(const std::vector<float>& valeurs)
{
    if (pageCourante < 1 || pageCourante > NbrePages)
        return;
    // NbreVariab is read before the channel is added: at 1, with t alone, the name is V1.
    const TcodeGrandeur v = AjouteGrandeurExp(QStringLiteral("V%1").arg(NbreVariab), Variable);
    if (v == grandeurInconnue)
        return;
    tabGrandeurs[v]->fonct->expression = QStringLiteral("tension");
    tabGrandeurs[v]->AffecteNomUnite(QStringLiteral("V"));
    MajListesGrandeurs();
    Tpage& page = *tabPages[pageCourante];
    TVecteur& colonne = page.ValeurVar[v];
    // The shortest of the three bounds the copy; rows past the end of a shorter channel are not
    // written here.
    const std::size_t n = std::min({static_cast<std::size_t>(page.nmes()), valeurs.size(), colonne.size()});
    for (std::size_t i = 0; i < n; ++i)
        colonne[i] = static_cast<double>(valeurs[i]);
}

bool LitFichierHDF5(const QString& NomFichier)
{
    modeAcquisition = acqFichier;
    const QString lecteur = CheminLecteur();
    QByteArray sortie;
    Tonde onde;
    switch (LanceLecteur(lecteur, QFile::encodeName(NomFichier), sortie)) {
    case Tissue::pasDemarre:
        erreurFichier = QStringLiteral("The reader of HDF5 files %1 cannot be started").arg(lecteur);
        return false;
    case Tissue::sansFin:
        erreurFichier = texteSansFin;
        return false;
    case Tissue::echec:
        erreurFichier = texteEndommage;
        return false;
    case Tissue::lue:
        break;
    }
    if (!LitSortie(sortie, onde)) {
        erreurFichier = texteEndommage;
        return false;
    }
    switch (onde.etat) {
    case etatPasHDF5:
        erreurFichier = texteFormeNonOscillo;
        return false;
    case etatIllisible:
        erreurFichier = texteErreurLecture;
        return false;
    case etatMemoire:
        // The child's lack of memory joins this process's own, so both give the same message in
        // ImporteFichierHDF5.
        throw std::bad_alloc();
    case etatLu:
        break;
    }
    if (onde.temps && NbreVariab == 0)
        CreeTemps(onde);
    if (NbreVariab > 0)
        for (const std::vector<float>& voie : onde.voies)
            AjouteVoie(voie);
    // Success is judged on the document itself: no times, a refused quantity or a page without
    // rows all end here as a file of the wrong form.
    const bool lu = pageCourante >= 1 && pageCourante <= NbrePages && tabPages[pageCourante]->nmes() > 0;
    if (!lu)
        erreurFichier = texteFormeNonOscillo;
    return lu;
}

} // namespace

QString FixeLecteurHDF5(const QString& Programme)
{
    // The former path is handed back so that a caller can put it back afterwards.
    return std::exchange(lecteurImpose, Programme);
}

bool ImporteFichierHDF5(const QString& NomFichier)
{
    try {
        return LitFichierHDF5(NomFichier);
    } catch (const std::bad_alloc&) {
        // What was made of the file goes with the failed open.
        erreurFichier = QStringLiteral("Out of memory");
        return false;
    }
}
