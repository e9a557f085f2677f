#include "util/travail_long.h"

#include "util/tavutil_messages.h"

#include <chrono>
#include <thread>
#include <utility>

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

} // namespace

TtravailLong::TtravailLong()
{
    if (travauxLongs++ > 0)
        return;
    filTravail = std::this_thread::get_id();
    derniersEvenements = horlogeTravail::now();
    if (crochetDebut)
        crochetDebut();
}

TtravailLong::~TtravailLong()
{
    if (--travauxLongs > 0)
        return;
    if (crochetFin)
        crochetFin();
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
