#pragma once
// Animator parameter ids of every trigger the characters use, hashed once per run and shared by the
// player and the enemies. Plain statics: a scene reload keeps them.
namespace jd {

struct AnimationType {
    static inline bool isAlreadyInitilized = false;

    static inline int idle = 0;
    static inline int Jogging = 0;
    static inline int Crawl = 0;
    static inline int InjuredRunLeft = 0;
    static inline int InjuredRunRight = 0;
    static inline int Kick = 0;
    static inline int KickLay = 0;
    static inline int Hit = 0;
    static inline int CrawlAttack = 0;
    static inline int Jump = 0;
    static inline int SwordAttack = 0;
    static inline int Dance = 0;
    static inline int Balance = 0;
    static inline int Fall = 0;
    static inline int Stand = 0;
    static inline int Floating = 0;
    static inline int Fail = 0;

    // Hashes the trigger names unless that has been done already this run.
    static void Initialize();
};

}  // namespace jd
