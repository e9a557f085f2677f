// File > Open's list of files, read by names on a thread of its own: the rows a user sees are
// those the dialog's own file model would show, in its order, whatever comes while they are read.
#include "cadre_test.h"

#include "platform/modele_dossier.h"
#include "reglages/options.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QSemaphore>
#include <QStyle>
#include <QThreadPool>
#include <QTreeView>

#include <algorithm>
#include <map>

namespace {

class DialogueDossier : public Cadre {
protected:
    void SetUp() override
    {
        Cadre::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        repertoireData = dossier.path();
        modifConfig = true;
        ASSERT_TRUE(QDir(dossier.path()).mkpath("liste/sous/plus"));
        liste = QDir::cleanPath(dossier.filePath("liste"));
        // Names whose natural, case-blind order differs from their code order; sizes and dates
        // in yet other orders; a hidden file, a file the first filter hides.
        const std::tuple<const char*, int, int> fichiers[] = {
            {"b10.tw3", 30, 5}, {"b9.tw3", 10, 1},    {"B1.tw3", 20, 3},
            {"a.txml", 5, 4},   {".cache.tw3", 2, 6}, {"sous/mesure.tw3", 4, 7}};
        const QDateTime base = QDateTime::currentDateTime().addDays(-1);
        for (const auto& [nom, taille, heure] : fichiers) {
            QFile f(QDir(liste).filePath(nom));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(taille, 'x'));
            f.flush();
            ASSERT_TRUE(f.setFileTime(base.addSecs(60 * heure), QFileDevice::FileModificationTime));
        }
        QFile table(QDir(liste).filePath("a.csv"));
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        table.write("t,x\n0,1\n1,3\n2,2\n");
        Cree();
    }
    void TearDown() override
    {
        Cadre::TearDown();
        QLocale::setDefault(locale_);
        modifConfig = false;
        NomFichierData.clear();
    }

    static plateforme::ModeleDossier* Modele(QFileDialog* d)
    {
        return qobject_cast<plateforme::ModeleDossier*>(d->proxyModel());
    }
    static QTreeView* Details(QFileDialog* d) { return d->findChild<QTreeView*>("treeView"); }
    // Waits until the folder's rows are read whole.
    static void AttendLu(QFileDialog* d)
    {
        EXPECT_TRUE(QTest::qWaitFor([d] { return !Modele(d)->EnLecture(); }));
    }
    // The names the Detail view shows, in order.
    static std::string Ligne(const QStringList& noms) { return noms.join(' ').toStdString(); }
    static QStringList Noms(QFileDialog* d)
    {
        QStringList noms;
        QAbstractItemModel* m = Details(d)->model();
        for (int k = 0; k < m->rowCount(Details(d)->rootIndex()); ++k)
            noms << m->index(k, 0, Details(d)->rootIndex()).data().toString();
        return noms;
    }
    // The names Qt's own file model shows of `chemin`, filtered and sorted as `d` asks.
    static QStringList NomsQt(QFileDialog* d, const QString& chemin, int colonne, Qt::SortOrder ordre)
    {
        auto* sienne = d->findChild<QFileSystemModel*>(QString(), Qt::FindDirectChildrenOnly);
        QFileSystemModel qt;
        qt.setFilter(sienne->filter());
        qt.setNameFilters(sienne->nameFilters());
        qt.setNameFilterDisables(sienne->nameFilterDisables());
        qt.setIconProvider(sienne->iconProvider());
        bool lu = false;
        QObject::connect(&qt, &QFileSystemModel::directoryLoaded, [&lu](const QString&) { lu = true; });
        const QModelIndex racine = qt.setRootPath(chemin);
        EXPECT_TRUE(QTest::qWaitFor([&lu] { return lu; }));
        QTest::qWait(20);
        qt.sort(colonne, ordre);
        QStringList noms;
        for (int k = 0; k < qt.rowCount(racine); ++k)
            noms << qt.index(k, 0, racine).data().toString();
        return noms;
    }

    // The rows by name, as a new dialog would have them, in the locale of the tests that follow
    // the first.
    static void ParNom(QFileDialog* d)
    {
        Details(d)->sortByColumn(0, Qt::AscendingOrder);
        AttendLu(d);
    }

    QString liste;

private:
    QLocale locale_;
};

// Entered, sorted by each column both ways, filtered, a folder entered by a double click, in the
// C locale and in one whose order of names is natural: the rows are Qt's own model's, in its order.
TEST_F(DialogueDossier, ListsAndSortsAsTheFileModelWould)
{
    const std::pair<QLocale, std::string> locales[] = {
        {QLocale::c(), "sous a.txml B1.tw3 b10.tw3 b9.tw3"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "sous a.txml B1.tw3 b9.tw3 b10.tw3"}};
    for (const auto& [locale, parNom] : locales) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        std::vector<std::string> vus, attendus, sousVus;
        QuandModal<QFileDialog>([&](QFileDialog* d) {
            ASSERT_NE(Modele(d), nullptr);
            d->setDirectory(liste);
            ParNom(d);
            vus.push_back(Ligne(Noms(d)));
            QHeaderView* entete = Details(d)->header();
            for (int colonne : {0, 1, 2, 3})
                for (Qt::SortOrder ordre : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                    // A click on the column's title, as many as it takes to the order.
                    for (int clics = 0; clics < 3 && (entete->sortIndicatorSection() != colonne ||
                                                      entete->sortIndicatorOrder() != ordre);
                         ++clics)
                        QTest::mouseClick(
                            entete->viewport(), Qt::LeftButton, {},
                            QPoint(entete->sectionViewportPosition(colonne) + 5, entete->height() / 2));
                    AttendLu(d);
                    const std::string cas =
                        "column " + std::to_string(colonne) + (ordre ? " down: " : " up: ");
                    vus.push_back(cas + Ligne(Noms(d)));
                    attendus.push_back(cas + Ligne(NomsQt(d, liste, colonne, ordre)));
                }
            d->selectNameFilter("Text or CSV table (*.txt *.csv)");
            AttendLu(d);
            vus.push_back(Ligne(Noms(d)));
            attendus.push_back(Ligne(NomsQt(d, liste, 3, Qt::DescendingOrder)));
            const QModelIndex sous = Modele(d)->index(Noms(d).indexOf("sous"), 0);
            ASSERT_TRUE(sous.isValid());
            Q_EMIT Details(d)->activated(sous);
            AttendLu(d);
            sousVus = {d->directory().absolutePath().toStdString(), Ligne(Noms(d))};
            d->reject();
        });
        Commande("FileOpenItem")->trigger();
        ASSERT_FALSE(vus.empty());
        EXPECT_EQ(vus.front(), parNom);
        EXPECT_EQ(std::vector<std::string>(vus.begin() + 1, vus.end()), attendus);
        EXPECT_EQ(sousVus, std::vector<std::string>({QDir(liste).filePath("sous").toStdString(), "plus"}));
    }
}

// Files come and go while the folder is shown, and while it is being read: the rows follow, the
// row the user chose stays chosen.
TEST_F(DialogueDossier, FollowsTheFolderAsItChanges)
{
    std::vector<std::string> vus, choisis;
    QuandModal<QFileDialog>([&](QFileDialog* d) {
        d->setDirectory(liste);
        ParNom(d);
        Details(d)->setCurrentIndex(Modele(d)->index(Noms(d).indexOf("b10.tw3"), 0));
        QFile(QDir(liste).filePath("b9.tw3")).remove();
        QFile nouveau(QDir(liste).filePath("b2.tw3"));
        ASSERT_TRUE(nouveau.open(QIODevice::WriteOnly));
        nouveau.close();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return Noms(d).contains("b2.tw3") && !Noms(d).contains("b9.tw3"); }));
        AttendLu(d);
        vus.push_back(Ligne(Noms(d)));
        choisis.push_back(Details(d)->currentIndex().data().toString().toStdString());
        d->reject();
    });
    Commande("FileOpenItem")->trigger();
    EXPECT_EQ(vus, std::vector<std::string>{"sous a.txml B1.tw3 b2.tw3 b10.tw3"});
    EXPECT_EQ(choisis, std::vector<std::string>{"b10.tw3"});
}

// The name typed and Return pressed before the folder's rows are read: the file opens; a file the
// filter hides, once named, shows among the rows as the file model shows it.
TEST_F(DialogueDossier, ANameTypedBeforeTheRowsAreReadOpens)
{
    QThreadPool* reserve = QThreadPool::globalInstance();
    const int fils = reserve->maxThreadCount();
    QSemaphore tenus;
    std::vector<std::string> vus;
    QuandModal<QFileDialog>([&](QFileDialog* d) {
        // Every reading thread held: the folder is not read until the name is typed.
        reserve->setMaxThreadCount(1);
        reserve->start([&tenus] { tenus.acquire(); });
        Details(d)->sortByColumn(0, Qt::AscendingOrder);
        d->setDirectory(liste);
        auto* nom = d->findChild<QLineEdit*>("fileNameEdit");
        nom->setText("a.csv");
        vus.push_back(Ligne(Noms(d)));
        tenus.release();
        AttendLu(d);
        vus.push_back(Ligne(Noms(d)));
        QTest::keyClick(nom, Qt::Key_Return);
    });
    Commande("FileOpenItem")->trigger();
    reserve->waitForDone();
    reserve->setMaxThreadCount(fils);
    EXPECT_EQ(vus, std::vector<std::string>({"a.csv", "sous a.csv a.txml B1.tw3 b9.tw3 b10.tw3"}));
    EXPECT_EQ(NomFichierData, QDir(liste).filePath("a.csv"));
}

// A file the filter hides, named in a folder read whole, takes its place among the rows by name
// in either order at once, as a new reading of the folder places it, without reading the folder
// again.
TEST_F(DialogueDossier, AFileNamedInAFolderReadTakesItsPlaceWithoutANewReading)
{
    const std::pair<Qt::SortOrder, QString> cas[] = {{Qt::AscendingOrder, "B1.csv"},
                                                     {Qt::DescendingOrder, "b10.csv"}};
    for (const auto& [ordre, fichier] : cas) {
        QFile cache(QDir(liste).filePath(fichier));
        ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
    }
    std::vector<std::string> vus, relus;
    std::vector<bool> enLecture;
    QuandModal<QFileDialog>([&](QFileDialog* d) {
        auto* nom = d->findChild<QLineEdit*>("fileNameEdit");
        for (const auto& [ordre, fichier] : cas) {
            d->setDirectory(dossier.path());
            AttendLu(d);
            Details(d)->sortByColumn(0, ordre);
            d->setDirectory(liste);
            AttendLu(d);
            nom->setText(fichier);
            enLecture.push_back(Modele(d)->EnLecture());
            vus.push_back(Ligne(Noms(d)));
            // Read again whole: the same rows in the same order.
            Details(d)->sortByColumn(0,
                                     ordre == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
            AttendLu(d);
            Details(d)->sortByColumn(0, ordre);
            AttendLu(d);
            relus.push_back(Ligne(Noms(d)));
            nom->clear();
        }
        d->reject();
    });
    Commande("FileOpenItem")->trigger();
    EXPECT_EQ(vus, std::vector<std::string>({"sous a.txml B1.csv B1.tw3 b9.tw3 b10.tw3",
                                             "b10.tw3 b10.csv b9.tw3 B1.tw3 a.txml sous"}));
    EXPECT_EQ(relus, vus);
    EXPECT_EQ(enLecture, std::vector<bool>({false, false}));
}


// Each row shows the icon of its kind, a drive, a folder or a file, as the style draws it, in every
// folder the dialog enters and again in the first; a folder reads as one.
TEST_F(DialogueDossier, EachRowShowsTheIconOfItsKind)
{
    const auto image = [](const QIcon& icone) { return icone.pixmap(16).toImage(); };
    const QStyle* style = QApplication::style();
    const std::pair<QStyle::StandardPixmap, std::string> genres[] = {
        {QStyle::SP_DriveHDIcon, "drive"}, {QStyle::SP_DirIcon, "folder"}, {QStyle::SP_FileIcon, "file"}};
    std::vector<std::string> vus;
    QuandModal<QFileDialog>([&](QFileDialog* d) {
        for (const QString& chemin : {liste, QString(), liste}) {
            d->setDirectory(chemin);
            AttendLu(d);
            std::map<std::string, std::string> lignes;
            for (int k = 0; k < Modele(d)->rowCount(); ++k) {
                const QModelIndex i = Modele(d)->index(k, 0);
                const QImage icone = image(i.data(Qt::DecorationRole).value<QIcon>());
                std::string genre = "no icon of a kind";
                for (const auto& [pixmap, nom] : genres)
                    if (icone == image(style->standardIcon(pixmap)))
                        genre = nom;
                if (i.siblingAtColumn(2).data().toString() == "Folder")
                    genre += " of type Folder";
                lignes[i.data().toString().toStdString()] = genre;
            }
            std::string ligne;
            for (const auto& [nom, genre] : lignes)
                ligne += (ligne.empty() ? "" : ", ") + nom + ": " + genre;
            vus.push_back(ligne);
        }
        d->reject();
    });
    Commande("FileOpenItem")->trigger();
    const std::string dansListe = "B1.tw3: file, a.txml: file, b10.tw3: file, b9.tw3: file, sous: folder of type Folder";
    EXPECT_EQ(vus, std::vector<std::string>({dansListe, "/: drive", dansListe}));
}


// A folder of thousands of files sorted by size, its rows shown in batches while it is read: at
// every batch the rows shown are in their final order, the row picked in the first stays picked,
// and at the end they are all there, by size, the name deciding between equals.
TEST_F(DialogueDossier, RowsShownWhileAFolderIsReadStayInOrder)
{
    const QString grand = QDir::cleanPath(dossier.filePath("grand"));
    ASSERT_TRUE(QDir().mkpath(grand));
    std::vector<std::pair<int, QString>> attendus;
    for (int k = 0; k < 20000; ++k) {
        const QString nom = QStringLiteral("m%1.tw3").arg(k, 5, 10, QLatin1Char('0'));
        const int taille = (k * 7919) % 5;
        QFile f(QDir(grand).filePath(nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(taille, 'x'));
        attendus.emplace_back(taille, nom);
    }
    std::sort(attendus.begin(), attendus.end());
    QHash<QString, int> rangs;
    QStringList ordre;
    for (const auto& [taille, nom] : attendus) {
        rangs.insert(nom, int(ordre.size()));
        ordre << nom;
    }
    int etats = 0;
    std::vector<std::string> desordres;
    QStringList finales;
    QString courant, choix;
    QuandModal<QFileDialog>([&](QFileDialog* d) {
        Details(d)->sortByColumn(1, Qt::AscendingOrder);
        AttendLu(d);
        // Looked at once the batch is in, as the view is drawn: within one, the rows come at the
        // bottom before they are put in order.
        // The user picks the first row shown; it stays picked as more come.
        const auto verifieApres = [&etats, &desordres, &rangs, &choix, d] {
            ++etats;
            if (choix.isEmpty() && Modele(d)->rowCount() > 0) {
                Details(d)->setCurrentIndex(Modele(d)->index(0, 0));
                choix = Modele(d)->index(0, 0).data().toString();
            }
            int avant = -1;
            for (const QString& nom : Noms(d)) {
                const int rang = rangs.value(nom, -1);
                if (rang <= avant) {
                    desordres.push_back(nom.toStdString() + " after row " + std::to_string(avant));
                    return;
                }
                avant = rang;
            }
        };
        const auto verifie = [d, verifieApres] { QMetaObject::invokeMethod(d, verifieApres, Qt::QueuedConnection); };
        const QMetaObject::Connection suivis[] = {
            QObject::connect(Modele(d), &QAbstractItemModel::rowsInserted, d, verifie),
            QObject::connect(Modele(d), &QAbstractItemModel::rowsRemoved, d, verifie),
            QObject::connect(Modele(d), &QAbstractItemModel::layoutChanged, d, verifie),
            QObject::connect(Modele(d), &QAbstractItemModel::modelReset, d, verifie)};
        d->setDirectory(grand);
        AttendLu(d);
        finales = Noms(d);
        courant = Details(d)->currentIndex().data().toString();
        for (const QMetaObject::Connection& suivi : suivis)
            QObject::disconnect(suivi);
        d->reject();
    });
    Commande("FileOpenItem")->trigger();
    EXPECT_GT(etats, 0);
    EXPECT_EQ(desordres, std::vector<std::string>());
    // The first row out of its place, if any.
    qsizetype k = 0;
    while (k < finales.size() && k < ordre.size() && finales[k] == ordre[k])
        ++k;
    EXPECT_FALSE(choix.isEmpty());
    EXPECT_EQ(courant.toStdString(), choix.toStdString());
    EXPECT_EQ(finales.size(), ordre.size());
    EXPECT_EQ(k, ordre.size()) << "row " << k << ": " << finales.value(k).toStdString() << " for "
                               << ordre.value(k).toStdString();
}

} // namespace
