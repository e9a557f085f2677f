#include "platform/modele_dossier.h"

#include "platform/dialogue_fichier.h"

#include <QCollator>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFileSystemWatcher>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QThreadPool>
#include <QTimer>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <utility>

namespace plateforme {

namespace {

using Demande = ModeleDossier::Demande;
using Lecture = ModeleDossier::Lecture;

// Rows read so far are shown after this long, then every `intervalleLivraison`, while a folder is
// read: each batch sorts again all that was read. The first comes soon, while it holds few rows to
// sort: the user sees the folder's first rows as soon as the file model showed them.
constexpr qint64 premiereLivraison = 20;    // ms
constexpr qint64 intervalleLivraison = 250; // ms
// A change seen in the folder is read after this long, so that a burst of writes reads it once.
constexpr int attenteChangement = 150; // ms

// A name filter as the file model applies it, the usual "*.ext" by the end of the name alone.
class MotifNom {
public:
    MotifNom(const QString& motif, Qt::CaseSensitivity casse) : casse_(casse)
    {
        const QString fin = motif.mid(1);
        static const QRegularExpression jokers(QStringLiteral("[*?\\[\\]\\\\]"));
        finSeule_ = motif.startsWith(u'*') && !fin.contains(jokers);
        if (finSeule_)
            fin_ = fin;
        else
            expression_ = QRegularExpression::fromWildcard(motif, casse);
    }
    bool Accepte(const QString& nom) const
    {
        return finSeule_ ? nom.endsWith(fin_, casse_) : nom.contains(expression_);
    }

private:
    Qt::CaseSensitivity casse_;
    bool finSeule_ = false;
    QString fin_;
    QRegularExpression expression_;
};

// An entry as read, with what sorting by size or date needs.
struct Lue {
    QString nom;
    bool dossier = false;
    bool grise = false;
    qint64 taille = 0;
    qint64 date = 0;
};

enum class Genre { dossier, fichier, systeme };

// What the file model would say of an entry: its kind and whether it is a link, from the folder's
// own record of it when it tells, else from the system.
struct Nature {
    Genre genre = Genre::systeme;
    bool lien = false;
};

Nature NatureDe(const QByteArray& chemin, unsigned char type)
{
    Nature n;
    n.lien = type == DT_LNK;
    if (type == DT_DIR)
        n.genre = Genre::dossier;
    else if (type == DT_REG)
        n.genre = Genre::fichier;
    else if (type == DT_LNK || type == DT_UNKNOWN) {
        struct stat etat {};
        if (type == DT_UNKNOWN && ::lstat(chemin.constData(), &etat) == 0)
            n.lien = S_ISLNK(etat.st_mode);
        if (::stat(chemin.constData(), &etat) == 0)
            n.genre = S_ISDIR(etat.st_mode)   ? Genre::dossier
                      : S_ISREG(etat.st_mode) ? Genre::fichier
                                              : Genre::systeme;
    }
    return n;
}

// Whether the file model's filters let the entry through, as its own test does.
class Filtre {
public:
    explicit Filtre(const Demande& d) : filtres_(d.filtres), desactives_(d.motifsDesactives)
    {
        const Qt::CaseSensitivity casse =
            d.filtres.testFlag(QDir::CaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
        for (const QString& motif : d.motifs)
            motifs_.emplace_back(motif, casse);
        const QDir::Filters permissions = d.filtres & QDir::PermissionMask;
        permissions_ = permissions && permissions != QDir::PermissionMask;
    }

    bool Montre(const QString& dossier, const QString& nom, const Nature& n) const
    {
        const bool point = nom == QLatin1String(".");
        const bool pointPoint = nom == QLatin1String("..");
        if ((point && filtres_.testFlag(QDir::NoDot)) || (pointPoint && filtres_.testFlag(QDir::NoDotDot)))
            return false;
        if (!filtres_.testFlag(QDir::Hidden) && !point && !pointPoint && nom.startsWith(u'.'))
            return false;
        if (!filtres_.testFlag(QDir::System) && n.genre == Genre::systeme)
            return false;
        if (!(filtres_ & (QDir::Dirs | QDir::AllDirs)) && n.genre == Genre::dossier)
            return false;
        if (!filtres_.testFlag(QDir::Files) && n.genre == Genre::fichier)
            return false;
        if (filtres_.testFlag(QDir::NoSymLinks) && n.lien)
            return false;
        if (permissions_) {
            const QFileInfo info(dossier, nom);
            if ((!filtres_.testFlag(QDir::Readable) && info.isReadable()) ||
                (!filtres_.testFlag(QDir::Writable) && info.isWritable()) ||
                (!filtres_.testFlag(QDir::Executable) && info.isExecutable()))
                return false;
        }
        return desactives_ || PasseMotifs(nom, n);
    }
    // Whether the name filters let the entry through.
    bool PasseMotifs(const QString& nom, const Nature& n) const
    {
        if (motifs_.empty() || (n.genre == Genre::dossier && filtres_.testFlag(QDir::AllDirs)))
            return true;
        return std::any_of(motifs_.begin(), motifs_.end(),
                           [&nom](const MotifNom& m) { return m.Accepte(nom); });
    }
    bool Desactives() const { return desactives_; }

private:
    QDir::Filters filtres_;
    bool desactives_ = false;
    std::vector<MotifNom> motifs_;
    bool permissions_ = false;
};

QString CheminDans(const QString& dossier, const QString& nom)
{
    if (dossier.isEmpty())
        return nom;
    return dossier.endsWith(u'/') ? dossier + nom : dossier + u'/' + nom;
}

// The order of two names as the sort by name below puts them, compared one pair at a time.
class OrdreNoms {
public:
    OrdreNoms()
    {
        collation_.setNumericMode(true);
        collation_.setCaseSensitivity(Qt::CaseInsensitive);
        c_ = collation_.locale().language() == QLocale::C;
    }
    bool Avant(const QString& a, const QString& b) const
    {
        int k;
        if (!c_) {
            k = collation_.compare(a, b);
        } else {
            const QByteArray ma = Minuscules(a);
            const QByteArray mb = Minuscules(b);
            k = !ma.isNull() && !mb.isNull() ? ma.compare(mb) : a.compare(b, Qt::CaseInsensitive);
        }
        return k != 0 ? k < 0 : a < b;
    }
    // Under the C locale, a name of ASCII letters alone compares as its bytes in lower case; null
    // for another name.
    static QByteArray Minuscules(const QString& nom)
    {
        for (const QChar ch : nom)
            if (ch.unicode() >= 128)
                return {};
        return nom.toLatin1().toLower();
    }

private:
    QCollator collation_;
    bool c_ = false;
};

// Sorts the entries of one reading as the file model sorts a folder: by natural order of the
// names, folders first, or by size (folders first), type or date, the name deciding between equals;
// descending is the reverse. The names are compared through their collation keys, each made once
// for all the sorts of the reading: the entries read so far are sorted again at each delivery.
class TriLecture {
public:
    TriLecture()
    {
        collation_.setNumericMode(true);
        collation_.setCaseSensitivity(Qt::CaseInsensitive);
        // Under the C locale the collation compares the names' code points, case aside, and has
        // no keys of its own.
        c_ = collation_.locale().language() == QLocale::C;
    }
    // The rows of `lues`; `ordre` receives the place in `lues` of each row.
    Lecture operator()(const std::vector<Lue>& lues, const Demande& d, std::vector<int>& ordre);

private:
    QCollator collation_;
    bool c_ = false;
    std::vector<QCollatorSortKey> cles_;
    // Under the C locale, a name of ASCII letters alone compares as its bytes in lower case.
    std::vector<QByteArray> minuscules_;
    // The entries sorted so far, in ascending order.
    std::vector<int> tries_;
};

Lecture TriLecture::operator()(const std::vector<Lue>& lues, const Demande& d, std::vector<int>& ordre)
{
    const QCollator& collation = collation_;
    const bool c = c_;
    const std::vector<QCollatorSortKey>& cles = cles_;
    const std::vector<QByteArray>& minuscules = minuscules_;
    if (c) {
        minuscules_.reserve(lues.size());
        for (std::size_t k = minuscules_.size(); k < lues.size(); ++k)
            minuscules_.push_back(OrdreNoms::Minuscules(lues[k].nom));
    } else {
        cles_.reserve(lues.size());
        for (std::size_t k = cles_.size(); k < lues.size(); ++k)
            cles_.push_back(collation_.sortKey(lues[k].nom));
    }
    const auto nomAvant = [&](int a, int b) {
        int k;
        if (!c)
            k = cles[a].compare(cles[b]);
        else if (!minuscules[a].isNull() && !minuscules[b].isNull())
            k = minuscules[a].compare(minuscules[b]);
        else
            k = lues[a].nom.compare(lues[b].nom, Qt::CaseInsensitive);
        return k != 0 ? k < 0 : lues[a].nom < lues[b].nom;
    };
    // The entries sorted before keep their order: those read since are sorted apart, then merged
    // in.
    const auto range = [&](const auto& avant) {
        const std::size_t deja = tries_.size();
        tries_.resize(lues.size());
        std::iota(tries_.begin() + std::ptrdiff_t(deja), tries_.end(), int(deja));
        std::sort(tries_.begin() + std::ptrdiff_t(deja), tries_.end(), avant);
        std::inplace_merge(tries_.begin(), tries_.begin() + std::ptrdiff_t(deja), tries_.end(), avant);
    };
    switch (d.colonne) {
    case 1:
        range([&](int a, int b) {
            if (lues[a].dossier != lues[b].dossier)
                return lues[a].dossier;
            const qint64 ta = lues[a].dossier ? 0 : lues[a].taille;
            const qint64 tb = lues[b].dossier ? 0 : lues[b].taille;
            return ta != tb ? ta < tb : nomAvant(a, b);
        });
        break;
    case 2: {
        // The type of each entry as the dialog's icons tell it, ranked once per type. Types that
        // collate alike may rank otherwise at the next sort: all is sorted again.
        tries_.clear();
        QFileIconProvider parDefaut;
        const QAbstractFileIconProvider* types = d.typesParNom ? IconesFichiers() : &parDefaut;
        QStringList noms;
        std::vector<int> rangs(lues.size());
        QHash<QString, int> numeros;
        for (std::size_t k = 0; k < lues.size(); ++k) {
            const QString type = types->type(QFileInfo(CheminDans(d.dossier, lues[k].nom)));
            auto trouve = numeros.constFind(type);
            if (trouve == numeros.cend()) {
                trouve = numeros.insert(type, int(noms.size()));
                noms << type;
            }
            rangs[k] = *trouve;
        }
        std::vector<int> ordreTypes(noms.size());
        std::iota(ordreTypes.begin(), ordreTypes.end(), 0);
        std::sort(ordreTypes.begin(), ordreTypes.end(),
                  [&](int a, int b) { return collation.compare(noms[a], noms[b]) < 0; });
        std::vector<int> rangType(noms.size());
        for (std::size_t k = 0; k < ordreTypes.size(); ++k)
            rangType[ordreTypes[k]] = int(k);
        range([&](int a, int b) {
            const int ta = rangType[rangs[a]];
            const int tb = rangType[rangs[b]];
            return ta != tb ? ta < tb : nomAvant(a, b);
        });
        break;
    }
    case 3:
        range([&](int a, int b) {
            return lues[a].date != lues[b].date ? lues[a].date < lues[b].date : nomAvant(a, b);
        });
        break;
    default:
        range([&](int a, int b) {
            if (lues[a].dossier != lues[b].dossier)
                return lues[a].dossier;
            return nomAvant(a, b);
        });
    }
    ordre = tries_;
    if (d.ordre == Qt::DescendingOrder)
        std::reverse(ordre.begin(), ordre.end());
    // The rows are made in the order the entries were read, each put at its place: the names lie
    // in memory in that order, and taken in the rows' order each one was a wait on memory.
    std::vector<int> places(lues.size());
    for (std::size_t r = 0; r < ordre.size(); ++r)
        places[std::size_t(ordre[r])] = int(r);
    Lecture lecture;
    lecture.lignes.resize(lues.size());
    lecture.rangs.reserve(qsizetype(lues.size()));
    for (std::size_t k = 0; k < lues.size(); ++k) {
        lecture.rangs.insert(lues[k].nom, places[k]);
        ModeleDossier::Entree& e = lecture.lignes[std::size_t(places[k])];
        e.nom = lues[k].nom;
        e.dossier = lues[k].dossier;
        e.grise = lues[k].grise;
    }
    return lecture;
}

// Completes an entry with its size and date when the sort needs them.
void Mesure(const QByteArray& chemin, Lue& l)
{
    struct stat etat {};
    if (::stat(chemin.constData(), &etat) != 0 && ::lstat(chemin.constData(), &etat) != 0)
        return;
    l.taille = etat.st_size;
    // To the millisecond, as the file model compares dates.
    l.date = qint64(etat.st_mtim.tv_sec) * 1000 + etat.st_mtim.tv_nsec / 1000000;
}

// Works out with the reading how the rows `base` become `l`'s.
void Ecart(const std::vector<ModeleDossier::Entree>& base, Lecture& l)
{
    QSet<QString> avant;
    avant.reserve(qsizetype(base.size()));
    for (int k = int(base.size()) - 1; k >= 0; --k) {
        avant.insert(base[std::size_t(k)].nom);
        if (!l.rangs.contains(base[std::size_t(k)].nom)) {
            if (!l.partis.empty() && l.partis.back().first == k + 1)
                l.partis.back().first = k;
            else
                l.partis.emplace_back(k, k);
        }
    }
    for (const ModeleDossier::Entree& e : l.lignes)
        if (!avant.contains(e.nom))
            l.venues.push_back(e);
    // In order once the rows gone are out and the rows come are in?
    std::size_t n = 0;
    l.enPlace = true;
    for (std::size_t k = 0; k < base.size() && l.enPlace; ++k)
        if (l.rangs.contains(base[k].nom))
            l.enPlace = n < l.lignes.size() && l.lignes[n++].nom == base[k].nom;
    for (std::size_t k = 0; k < l.venues.size() && l.enPlace; ++k)
        l.enPlace = n < l.lignes.size() && l.lignes[n++].nom == l.venues[k].nom;
}

// The way to `l` from the rows of the last delivery of a reading of a folder shown empty, which held
// the entries read before the `livrees`-th: such a reading only adds rows, those read since, and its
// rows are in place when the rows delivered before all come first. `ordre` gives the place of
// each row among the entries read.
void EcartDesAjouts(const std::vector<int>& ordre, int livrees, Lecture& l)
{
    l.enPlace = true;
    bool venue = false;
    for (std::size_t k = 0; k < ordre.size(); ++k) {
        if (ordre[k] >= livrees) {
            venue = true;
            l.venues.push_back(l.lignes[k]);
        } else if (venue)
            l.enPlace = false;
    }
}

// Reads the folder; `livre` is given the rows, sorted, now and then while a slow folder is read and
// once at the end. False when a later reading made this one useless.
template <class Livraison>
bool LitDossier(const Demande& d, quint64 lecture, const std::atomic<quint64>& courante,
                std::vector<ModeleDossier::Entree> base, quint64 depuis, Livraison livre)
{
    // Each delivery tells the way from the rows before it, which the model then has at version
    // `depuis`, then one more at each delivery it takes.
    // Rows read so far are shown only where there were none: a folder read again keeps its rows
    // until the reading ends.
    const bool partielles = base.empty();
    std::vector<Lue> lues;
    TriLecture tri;
    std::vector<int> ordre;
    // The entries read when the rows were last delivered.
    int livrees = 0;
    const auto livreDepuis = [&](bool complete) {
        Lecture l = tri(lues, d, ordre);
        l.depuis = depuis++;
        // The model then shows no row, or the rows of the last delivery; when it showed rows
        // before, it is given them all at once.
        if (partielles) {
            if (livrees > 0)
                EcartDesAjouts(ordre, livrees, l);
            livrees = int(lues.size());
        } else
            Ecart(base, l);
        livre(std::move(l), complete);
    };
    const auto abandonnee = [&] { return courante.load(std::memory_order_relaxed) != lecture; };
    const bool mesure = d.colonne == 1 || d.colonne == 3;
    const auto garde = [&](const QString& nom, bool dossier, bool grise) {
        Lue l{nom, dossier, grise};
        if (mesure)
            Mesure(QFile::encodeName(CheminDans(d.dossier, nom)), l);
        lues.push_back(std::move(l));
    };
    if (d.dossier.isEmpty()) {
        // The list of drives: the root alone here.
        for (const QFileInfo& disque : QDir::drives())
            garde(disque.absoluteFilePath(), true, false);
    } else {
        const Filtre filtre(d);
        const QByteArray dossier = QFile::encodeName(d.dossier);
        QByteArray chemin = dossier.endsWith('/') ? dossier : dossier + '/';
        const qsizetype base = chemin.size();
        QElapsedTimer ecoule;
        ecoule.start();
        if (DIR* flux = ::opendir(dossier.constData())) {
            while (const dirent* entree = ::readdir(flux)) {
                if ((lues.size() & 1023) == 0) {
                    if (abandonnee()) {
                        ::closedir(flux);
                        return false;
                    }
                    if (partielles && !lues.empty() &&
                        ecoule.elapsed() >= (livrees == 0 ? premiereLivraison : intervalleLivraison)) {
                        livreDepuis(false);
                        ecoule.start();
                    }
                }
                chemin.truncate(base);
                chemin.append(entree->d_name);
                const QString nom = QFile::decodeName(entree->d_name);
                const Nature n = NatureDe(chemin, entree->d_type);
                if (d.gardes.contains(nom) || filtre.Montre(d.dossier, nom, n))
                    garde(nom, n.genre == Genre::dossier, filtre.Desactives() && !filtre.PasseMotifs(nom, n));
            }
            ::closedir(flux);
        }
    }
    if (abandonnee())
        return false;
    livreDepuis(true);
    return true;
}

// Swallows what the file model's own reader sends it: the model no longer takes in the folders its
// reader lists, it answers for the files asked of it. Each swallowed call may follow a change of its filters, whose sort it
// would have started: the rows are checked against them.
class Baillon : public QObject {
public:
    Baillon(QObject* parent, std::function<void()> apres) : QObject(parent), apres_(std::move(apres)) {}

protected:
    bool eventFilter(QObject*, QEvent* evenement) override
    {
        if (evenement->type() != QEvent::MetaCall)
            return false;
        apres_();
        return true;
    }

private:
    std::function<void()> apres_;
};

// Empties the rows; a hundred thousand names are freed off the window's thread.
void LibereAilleurs(std::vector<ModeleDossier::Entree>& lignes, QHash<QString, int>& rangs)
{
    if (lignes.size() < 4096) {
        lignes.clear();
        rangs.clear();
        return;
    }
    QThreadPool::globalInstance()->start([l = std::move(lignes), r = std::move(rangs)]() mutable {
        std::vector<ModeleDossier::Entree>().swap(l);
        r = {};
    });
    lignes.clear();
    rangs.clear();
}

} // namespace

ModeleDossier::ModeleDossier(QObject* parent)
    : QAbstractProxyModel(parent), courante_(std::make_shared<std::atomic<quint64>>(0)),
      veille_(new QFileSystemWatcher(this)), attenteVeille_(new QTimer(this))
{
    attenteVeille_->setSingleShot(true);
    attenteVeille_->setInterval(attenteChangement);
    connect(veille_, &QFileSystemWatcher::directoryChanged, attenteVeille_, qOverload<>(&QTimer::start));
    connect(attenteVeille_, &QTimer::timeout, this, &ModeleDossier::Relit);
}

ModeleDossier::~ModeleDossier()
{
    courante_->fetch_add(1);
    LibereAilleurs(lignes_, rangs_);
}

QFileSystemModel* ModeleDossier::Fichiers() const
{
    // None once the file model is gone: the dialog frees it before the rows.
    return qobject_cast<QFileSystemModel*>(sourceModel());
}

void ModeleDossier::setSourceModel(QAbstractItemModel* source)
{
    auto* fichiers = qobject_cast<QFileSystemModel*>(source);
    Q_ASSERT(fichiers != nullptr);
    if (fichiers == nullptr)
        return;
    beginResetModel();
    QAbstractProxyModel::setSourceModel(fichiers);
    lignes_.clear();
    rangs_.clear();
    endResetModel();
    fichiers->installEventFilter(new Baillon(this, [this] {
        if (verificationPrevue_)
            return;
        verificationPrevue_ = true;
        QMetaObject::invokeMethod(this, &ModeleDossier::VerifieFiltres, Qt::QueuedConnection);
    }));
    // Each folder is watched here: the file model would read all of it again at each change.
    fichiers->setOption(QFileSystemModel::DontWatchForChanges);
    connect(fichiers, &QFileSystemModel::rootPathChanged, this, &ModeleDossier::ChangeDossier);
    connect(fichiers, &QAbstractItemModel::rowsInserted, this, &ModeleDossier::AjouteDeLaSource);
    connect(fichiers, &QAbstractItemModel::rowsRemoved, this, [this] { attenteVeille_->start(); });
    connect(fichiers, &QFileSystemModel::fileRenamed, this,
            [this](const QString& dossier, const QString& ancien, const QString& nouveau) {
                if (QDir::cleanPath(dossier) != QDir::cleanPath(dossier_))
                    return;
                const auto trouve = rangs_.constFind(ancien);
                if (trouve == rangs_.cend())
                    return;
                const int ligne = *trouve;
                rangs_.erase(trouve);
                lignes_[ligne].nom = nouveau;
                ++version_;
                rangs_.insert(nouveau, ligne);
                gardes_.insert(nouveau);
                Q_EMIT dataChanged(index(ligne, 0), index(ligne, columnCount() - 1));
                Relit();
            });
    ChangeDossier(fichiers->rootPath());
}

void ModeleDossier::ChangeDossier(const QString& dossier)
{
    const QString nouveau = dossier == QLatin1String(".") ? QString() : dossier;
    if (!veille_->directories().isEmpty())
        veille_->removePaths(veille_->directories());
    attenteVeille_->stop();
    if (!lignes_.empty()) {
        beginResetModel();
        LibereAilleurs(lignes_, rangs_);
        endResetModel();
    }
    dossier_ = nouveau;
    ++version_;
    details_.clear();
    gardes_.clear();
    if (!dossier_.isEmpty())
        veille_->addPath(dossier_);
    Relit();
}

void ModeleDossier::Relit()
{
    QFileSystemModel* fichiers = Fichiers();
    if (fichiers == nullptr)
        return;
    attenteVeille_->stop();
    filtres_ = fichiers->filter();
    motifs_ = fichiers->nameFilters();
    Demande d = DemandeActuelle(*fichiers);
    lecture_ = courante_->fetch_add(1) + 1;
    const quint64 lecture = lecture_;
    auto cible = std::make_shared<QPointer<ModeleDossier>>(this);
    QThreadPool::globalInstance()->start([d = std::move(d), lecture, courante = courante_, cible,
                                          base = lignes_, depuis = version_]() mutable {
        LitDossier(d, lecture, *courante, std::move(base), depuis, [&](Lecture lue, bool complete) {
            QCoreApplication* application = QCoreApplication::instance();
            if (application == nullptr)
                return;
            QMetaObject::invokeMethod(
                application,
                [lecture, complete, cible, lue = std::move(lue)]() mutable {
                    if (*cible)
                        (*cible)->Recoit(lecture, complete, lue);
                },
                Qt::QueuedConnection);
        });
    });
}

ModeleDossier::Demande ModeleDossier::DemandeActuelle(const QFileSystemModel& fichiers) const
{
    Demande d;
    d.dossier = dossier_;
    d.filtres = filtres_;
    d.motifs = motifs_;
    d.motifsDesactives = fichiers.nameFilterDisables();
    d.gardes = gardes_;
    d.colonne = colonneTri_;
    d.ordre = ordreTri_;
    d.typesParNom = fichiers.iconProvider() == IconesFichiers();
    return d;
}

void ModeleDossier::Recoit(quint64 lecture, bool complete, Lecture& lue)
{
    if (lecture != lecture_)
        return;
    Remplace(lue);
    // The rows replaced are freed off the window's thread.
    LibereAilleurs(lue.lignes, lue.rangs);
    if (complete) {
        lu_ = lecture;
        Q_EMIT DossierLu(dossier_);
    }
}

void ModeleDossier::Remplace(Lecture& lue)
{
    // What was read of each entry may have changed with it.
    details_.clear();
    const bool ecartConnu = lue.depuis == version_;
    ++version_;
    if (ecartConnu && !lignes_.empty() && !lue.lignes.empty() && lue.partis.size() <= 64) {
        // The way worked out with the reading: the window's thread walks no row.
        for (const auto& [premier, dernier] : lue.partis) {
            beginRemoveRows({}, premier, dernier);
            lignes_.erase(lignes_.begin() + premier, lignes_.begin() + dernier + 1);
            endRemoveRows();
        }
        if (!lue.venues.empty()) {
            const int premier = int(lignes_.size());
            beginInsertRows({}, premier, premier + int(lue.venues.size()) - 1);
            lignes_.insert(lignes_.end(), lue.venues.begin(), lue.venues.end());
            endInsertRows();
        }
        RangeCommeLue(lue, lue.enPlace);
        return;
    }
    if (lignes_.empty() || lue.lignes.empty()) {
        if (lignes_.empty() && lue.lignes.empty())
            return;
        const bool ajout = lignes_.empty();
        const int n = int(ajout ? lue.lignes.size() : lignes_.size());
        if (ajout)
            beginInsertRows({}, 0, n - 1);
        else
            beginRemoveRows({}, 0, n - 1);
        std::swap(lignes_, lue.lignes);
        std::swap(rangs_, lue.rangs);
        if (ajout)
            endInsertRows();
        else
            endRemoveRows();
        return;
    }
    // The rows gone, in runs from the bottom.
    std::vector<std::pair<int, int>> partis;
    for (int k = int(lignes_.size()) - 1; k >= 0; --k)
        if (!lue.rangs.contains(lignes_[std::size_t(k)].nom)) {
            if (!partis.empty() && partis.back().first == k + 1)
                partis.back().first = k;
            else
                partis.emplace_back(k, k);
        }
    if (partis.size() > 64) {
        // Too scattered a change to be told row by row.
        beginResetModel();
        std::swap(lignes_, lue.lignes);
        std::swap(rangs_, lue.rangs);
        endResetModel();
        return;
    }
    for (const auto& [premier, dernier] : partis) {
        beginRemoveRows({}, premier, dernier);
        lignes_.erase(lignes_.begin() + premier, lignes_.begin() + dernier + 1);
        endRemoveRows();
    }
    if (!partis.empty()) {
        rangs_.clear();
        for (std::size_t k = 0; k < lignes_.size(); ++k)
            rangs_.insert(lignes_[k].nom, int(k));
    }
    // The rows come, at the bottom.
    std::vector<Entree> venues;
    for (const Entree& e : lue.lignes)
        if (!rangs_.contains(e.nom))
            venues.push_back(e);
    AjouteEnBas(venues);
    // Then each row to its place.
    bool enPlace = true;
    for (std::size_t k = 0; k < lignes_.size() && enPlace; ++k)
        enPlace = lignes_[k].nom == lue.lignes[k].nom;
    RangeCommeLue(lue, enPlace);
}

// The rows shown hold the names read: they take the reading's order, the rows the views keep
// following their names.
void ModeleDossier::RangeCommeLue(Lecture& lue, bool enPlace)
{
    if (enPlace) {
        std::swap(lignes_, lue.lignes);
        std::swap(rangs_, lue.rangs);
        return;
    }
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList avant = persistentIndexList();
    QModelIndexList apres;
    apres.reserve(avant.size());
    for (const QModelIndex& i : avant)
        apres << index(lue.rangs.value(lignes_[std::size_t(i.row())].nom), i.column());
    std::swap(lignes_, lue.lignes);
    std::swap(rangs_, lue.rangs);
    changePersistentIndexList(avant, apres);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// New rows go at the bottom, each known by its name; the next reading puts them in order.
void ModeleDossier::AjouteEnBas(std::vector<Entree>& venues)
{
    if (venues.empty())
        return;
    const int premier = int(lignes_.size());
    beginInsertRows({}, premier, premier + int(venues.size()) - 1);
    for (Entree& e : venues) {
        rangs_.insert(e.nom, int(lignes_.size()));
        lignes_.push_back(std::move(e));
    }
    endInsertRows();
}

bool ModeleDossier::EnLecture() const
{
    const QFileSystemModel* fichiers = Fichiers();
    return lecture_ != lu_ ||
           (fichiers != nullptr && (fichiers->filter() != filtres_ || fichiers->nameFilters() != motifs_));
}

QStringList ModeleDossier::NomsMontres() const
{
    QStringList noms;
    if (EnLecture())
        return noms;
    noms.reserve(qsizetype(lignes_.size()));
    for (const Entree& e : lignes_)
        if (!e.grise)
            noms.append(e.nom);
    return noms;
}

void ModeleDossier::VerifieFiltres()
{
    verificationPrevue_ = false;
    QFileSystemModel* fichiers = Fichiers();
    if (fichiers == nullptr || (fichiers->filter() == filtres_ && fichiers->nameFilters() == motifs_))
        return;
    gardes_.clear();
    Relit();
}

void ModeleDossier::AjouteDeLaSource(const QModelIndex& parent, int premiere, int derniere)
{
    QFileSystemModel* fichiers = Fichiers();
    if (fichiers == nullptr)
        return;
    if (parent.isValid() ? QDir::cleanPath(fichiers->filePath(parent)) != QDir::cleanPath(dossier_)
                         : !dossier_.isEmpty())
        return;
    std::vector<Entree> venues;
    for (int k = premiere; k <= derniere; ++k) {
        const QModelIndex i = fichiers->index(k, 0, parent);
        const QString nom = fichiers->fileName(i);
        if (nom.isEmpty() || rangs_.contains(nom))
            continue;
        gardes_.insert(nom);
        venues.push_back({nom, fichiers->isDir(i)});
    }
    if (venues.empty())
        return;
    ++version_;
    // A few rows of a folder read whole and sorted by name go straight to their places: the file a
    // name typed names, which the filters hide, is not worth reading a folder of a hundred
    // thousand files again.
    if (colonneTri_ == 0 && venues.size() <= 16 && !EnLecture()) {
        const Filtre filtre(DemandeActuelle(*fichiers));
        const OrdreNoms ordre;
        const auto avant = [&](const Entree& a, const Entree& b) {
            return a.dossier != b.dossier ? a.dossier : ordre.Avant(a.nom, b.nom);
        };
        for (Entree& e : venues) {
            if (filtre.Desactives()) {
                const Nature n = NatureDe(QFile::encodeName(Chemin(e.nom)), DT_UNKNOWN);
                e.grise = !filtre.PasseMotifs(e.nom, n);
            }
            const auto place = std::partition_point(lignes_.begin(), lignes_.end(), [&](const Entree& l) {
                return ordreTri_ == Qt::AscendingOrder ? avant(l, e) : avant(e, l);
            });
            const int ligne = int(place - lignes_.begin());
            beginInsertRows({}, ligne, ligne);
            rangs_.insert(e.nom, ligne);
            lignes_.insert(place, std::move(e));
            for (std::size_t k = std::size_t(ligne) + 1; k < lignes_.size(); ++k)
                rangs_[lignes_[k].nom] = int(k);
            endInsertRows();
        }
        return;
    }
    AjouteEnBas(venues);
    // Then sorted into place with the rest.
    Relit();
}

QString ModeleDossier::Chemin(const QString& nom) const
{
    return CheminDans(dossier_, nom);
}

QModelIndex ModeleDossier::mapToSource(const QModelIndex& index) const
{
    QFileSystemModel* fichiers = Fichiers();
    if (fichiers == nullptr)
        return {};
    if (!index.isValid())
        return dossier_.isEmpty() ? QModelIndex() : fichiers->index(dossier_);
    return fichiers->index(Chemin(lignes_[std::size_t(index.row())].nom), index.column());
}

QModelIndex ModeleDossier::mapFromSource(const QModelIndex& source) const
{
    QFileSystemModel* fichiers = Fichiers();
    if (fichiers == nullptr || !source.isValid())
        return {};
    const QModelIndex parent = source.parent();
    if (parent.isValid() ? QDir::cleanPath(fichiers->filePath(parent)) != QDir::cleanPath(dossier_)
                         : !dossier_.isEmpty())
        return {};
    const auto trouve = rangs_.constFind(fichiers->fileName(source));
    return trouve == rangs_.cend() ? QModelIndex() : index(*trouve, source.column());
}

QModelIndex ModeleDossier::index(int ligne, int colonne, const QModelIndex& parent) const
{
    if (parent.isValid() || ligne < 0 || colonne < 0 || ligne >= rowCount() || colonne >= columnCount())
        return {};
    return createIndex(ligne, colonne);
}

QModelIndex ModeleDossier::parent(const QModelIndex&) const
{
    return {};
}

QModelIndex ModeleDossier::sibling(int ligne, int colonne, const QModelIndex& index) const
{
    return index.isValid() ? this->index(ligne, colonne) : QModelIndex();
}

int ModeleDossier::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(lignes_.size());
}

int ModeleDossier::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || sourceModel() == nullptr ? 0 : sourceModel()->columnCount();
}

bool ModeleDossier::hasChildren(const QModelIndex& parent) const
{
    return !parent.isValid() && !lignes_.empty();
}

bool ModeleDossier::canFetchMore(const QModelIndex&) const
{
    return false;
}

void ModeleDossier::fetchMore(const QModelIndex&) {}

const ModeleDossier::Details& ModeleDossier::DetailsDe(const Entree& e) const
{
    if (const auto trouve = details_.constFind(e.nom); trouve != details_.cend()) {
        e.ecriture = (trouve->permissions & QFile::WriteUser) ? 1 : 0;
        return *trouve;
    }
    // As the file model tells them once its reader has been through the entry.
    const QFileInfo info(Chemin(e.nom));
    Details d;
    const QFileSystemModel* fichiers = Fichiers();
    if (const QAbstractFileIconProvider* icones = fichiers ? fichiers->iconProvider() : nullptr) {
        d.icone = icones->icon(info);
        if (d.icone.isNull())
            d.icone = icones->icon(info.isDir() ? QAbstractFileIconProvider::Folder
                                                : QAbstractFileIconProvider::File);
        d.type = icones->type(info);
    }
    if (!info.isDir()) {
        qint64 octets = info.isFile() ? info.size() : 0;
        if (!info.exists() && !info.isSymLink())
            octets = -1;
        d.taille = QLocale::system().formattedDataSize(octets);
    } else
        d.taille = QLatin1String("");
    d.date = QLocale::system().toString(info.lastModified(), QLocale::ShortFormat);
    d.permissions = int(info.permissions());
    e.ecriture = (d.permissions & QFile::WriteUser) ? 1 : 0;
    return *details_.insert(e.nom, d);
}

QVariant ModeleDossier::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this)
        return {};
    const Entree& e = lignes_[std::size_t(index.row())];
    switch (role) {
    case Qt::EditRole:
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return e.nom;
        case 1:
            return DetailsDe(e).taille;
        case 2:
            return DetailsDe(e).type;
        case 3:
            return DetailsDe(e).date;
        default:
            return {};
        }
    case QFileSystemModel::FilePathRole:
        return Chemin(e.nom);
    case QFileSystemModel::FileNameRole:
        return e.nom;
    case Qt::DecorationRole:
        return index.column() == 0 ? QVariant(DetailsDe(e).icone) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == 1 ? QVariant(Qt::AlignTrailing | Qt::AlignVCenter) : QVariant();
    case QFileSystemModel::FilePermissions:
        return DetailsDe(e).permissions;
    default:
        return {};
    }
}

bool ModeleDossier::setData(const QModelIndex& index, const QVariant& valeur, int role)
{
    return index.isValid() && Fichiers() != nullptr &&
           sourceModel()->setData(mapToSource(index), valeur, role);
}

Qt::ItemFlags ModeleDossier::flags(const QModelIndex& index) const
{
    // As the file model gives them, asking the system about no entry a view does not draw: a view
    // lays out every row by its flags. An entry not yet drawn is taken as writable.
    Qt::ItemFlags f = QAbstractItemModel::flags(index);
    if (!index.isValid())
        return f;
    const Entree& e = lignes_[std::size_t(index.row())];
    if (e.grise)
        return f & ~Qt::ItemIsEnabled;
    f |= Qt::ItemIsDragEnabled;
    if (!e.dossier)
        f |= Qt::ItemNeverHasChildren;
    const QFileSystemModel* fichiers = Fichiers();
    if (fichiers == nullptr || fichiers->isReadOnly() || index.column() != 0)
        return f;
    if (e.ecriture != 0) {
        f |= Qt::ItemIsEditable;
        if (e.dossier)
            f |= Qt::ItemIsDropEnabled;
    }
    return f;
}

QVariant ModeleDossier::headerData(int section, Qt::Orientation orientation, int role) const
{
    return sourceModel() ? sourceModel()->headerData(section, orientation, role) : QVariant();
}

void ModeleDossier::sort(int colonne, Qt::SortOrder ordre)
{
    if (colonne < 0 || (colonne == colonneTri_ && ordre == ordreTri_))
        return;
    colonneTri_ = colonne;
    ordreTri_ = ordre;
    if (sourceModel() != nullptr)
        Relit();
}

} // namespace plateforme
