#!/usr/bin/env python3
"""Writes all the content the scripts own: the hazard templates, the levels with the hazard variants they
use, and the level catalogue. Run it after editing hazards.py or levels.py, then `jellydash validate
assets/`; check.py proves that assets/ is what they write.

  build.py                    the shipped content
  build.py level09:24 ...     the same, with row level09 starting where the bot is 24 s into its run (a
                              piece tried without running up to it; `jellydash getpos` finds the place,
                              $JELLYDASH names the program, build/app/jellydash by default). Run build.py
                              without it again before committing: check.py holds the shipped starts."""
import sys

import hazards
import levels

if __name__ == "__main__":
    hazards.main()
    levels.main(sys.argv[1:])
