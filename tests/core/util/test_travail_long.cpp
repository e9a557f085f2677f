/*
 * Counts in "pompes" how often PermetEvenements lets events run, as long work starts, nests and
 * ends, and as the interval and the calling thread change.
 */
#include "util/travail_long.h"

#include "../support/utilisateur_factice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using std::chrono::hours;
using std::chrono::milliseconds;

TEST(TravailLong, LesEvenementsNePassentQuePendantLeTravailEtSurSonFil)
{
    TutilisateurFactice utilisateur;
    int debuts = 0;
    int fins = 0;
    FixeCrochetsTravailLong([&] { ++debuts; }, [&] { ++fins; });
    // With no minimum interval, the delay cannot be what holds back a call.
    const milliseconds avant = FixeIntervalleEvenements(milliseconds(0));

    PermetEvenements();
    EXPECT_EQ(utilisateur.pompes, 0) << "no long work";
    {
        const TtravailLong travail;
        EXPECT_TRUE(TravailLongEnCours());
        PermetEvenements();
        EXPECT_EQ(utilisateur.pompes, 1);
        {
            // A step of the work that is long work itself: the windows hear of the outer one only.
            const TtravailLong etape;
            PermetEvenements();
        }
        EXPECT_EQ(utilisateur.pompes, 2);
        EXPECT_TRUE(TravailLongEnCours());
        // The thread is joined before the counter is read, so its call has finished by then.
        std::thread([] { PermetEvenements(); }).join();
        EXPECT_EQ(utilisateur.pompes, 2) << "events run on the windows' thread alone";
        FixeIntervalleEvenements(hours(1));
        PermetEvenements();
        EXPECT_EQ(utilisateur.pompes, 2) << "too soon after the last time";
    }
    EXPECT_FALSE(TravailLongEnCours());
    EXPECT_EQ(debuts, 1);
    EXPECT_EQ(fins, 1);
    // The interval is zero again, so only the end of the work can keep the count at 2.
    FixeIntervalleEvenements(milliseconds(0));
    PermetEvenements();
    EXPECT_EQ(utilisateur.pompes, 2);

    FixeIntervalleEvenements(avant);
    // The hooks refer to local counters and must be removed before these go out of scope.
    FixeCrochetsTravailLong({}, {});
}

} // namespace
