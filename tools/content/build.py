#!/usr/bin/env python3
"""Writes all the content the scripts own: the hazard templates, the levels with the hazard variants they
use, and the level catalogue. Run it after editing hazards.py or levels.py, then `jellydash validate
assets/`; check.py proves that assets/ is what they write."""
import hazards
import levels

if __name__ == "__main__":
    hazards.main()
    levels.main()
