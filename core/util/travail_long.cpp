#include "util/travail_long.h"

#include "util/pages_larges.h"
#include "util/tavutil_messages.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

using horlogeTravail = std::chrono::steady_clock;

// Events run at least this often: a menu opened meanwhile comes up well within a fifth of a
// second, and the work loses little to the events.
std::chrono::milliseconds intervalleEvenements{40};

int travauxLongs = 0;
std::thread::id filTravail;
horlogeTravail::time_point derniersEvenements;
std::function<void()> crochetDebut;
std::function<void()> crochetFin;
// The long blocks the work frees serve the ones it asks for next.
std::optional<TreemploiBlocsLongs> reemploiTravail;

} // namespace

TtravailLong::TtravailLong()
{
    if (travauxLongs++ > 0)
        return;
    filTravail = std::this_thread::get_id();
    derniersEvenements = horlogeTravail::now();
    reemploiTravail.emplace();
    if (crochetDebut)
        crochetDebut();
}

TtravailLong::~TtravailLong()
{
    if (--travauxLongs > 0)
        return;
    if (crochetFin)
        crochetFin();
    // What the work freed goes back to the system at once.
    reemploiTravail.reset();
    RendMemoireLibre();
}

bool TravailLongEnCours()
{
    return travauxLongs > 0;
}

void PermetEvenements()
{
    if (travauxLongs == 0 || std::this_thread::get_id() != filTravail)
        return;
    if (horlogeTravail::now() - derniersEvenements < intervalleEvenements)
        return;
    PompeMessages();
    // The time the events took is none of the work's.
    derniersEvenements = horlogeTravail::now();
}

std::chrono::milliseconds FixeIntervalleEvenements(std::chrono::milliseconds intervalle)
{
    return std::exchange(intervalleEvenements, intervalle);
}

void FixeCrochetsTravailLong(std::function<void()> debut, std::function<void()> fin)
{
    crochetDebut = std::move(debut);
    crochetFin = std::move(fin);
}

int FilsCalcul()
{
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1U, 4U));
}

void ParTranches(int n, const std::function<void(int, int)>& faire, int partage)
{
    if (n <= 0)
        return;
    const int tranches = n < partage ? 1 : std::min(FilsCalcul(), n);
    const auto borne = [n, tranches](int t) {
        return static_cast<int>(static_cast<std::int64_t>(n) * t / tranches);
    };
    std::vector<std::thread> fils;
    for (int t = 0; t + 1 < tranches; ++t) {
        try {
            fils.emplace_back(faire, borne(t), borne(t + 1));
        } catch (const std::system_error&) {
            faire(borne(t), borne(t + 1));
        }
    }
    faire(borne(tranches - 1), n);
    for (std::thread& f : fils)
        f.join();
}

void ParTours(int n, int parTour, const std::function<void(int, int)>& faire)
{
    parTour = std::max(parTour, 1);
    for (int debut = 0; debut < n; debut += parTour) {
        const int fin = std::min(n - debut, parTour) + debut;
        ParTranches(
            fin - debut, [&](int a, int b) { faire(debut + a, debut + b); }, 1024);
        PermetEvenements();
    }
}
