"""The operator's walk through every program (prompts to wait for, keys to type)."""
F1, F2, F3 = "\x1bOP", "\x1bOQ", "\x1bOR"
HELP_MENU = "* * *   H E L P   M E N U   * * *"
NEXT = "PRESS THE SPACE BAR TO CONTINUE."
LAST = "PRESS THE SPACE BAR TO RETURN TO THE HELP MENU."
RECALC = "' to recalculate, `"
LOCATION = "CHOOSE A LOCATION IN WHICH TO BEGIN THE RECALCULATION."
OFFCL = "Do you want to calculate off-centerline dose rates?"
PLUME = "Do you want to display plume location and travel?"
ANYKEY = "***  PRESS ANY KEY TO CONTINUE  ***"
TITLE = "Press any key to continue."
METEO_FIRST = "THIS NEXT SECTION IS FOR METEOROLOGICAL DATA INPUT."
FIRST_PROMPT = "***  PRESS SPACE BAR TO CONTINUE  ***"
INPUTS_BOX = "MAKE ALL INPUTS AS DIRECTED"
INPUTS_PROMPT = "*** PRESS SPACE BAR TO CONTINUE. ***"
PROJ_FIRST = "THIS SECTION ALLOWS YOU TO SELECT"
CROSS_FIRST = "THIS PROGRAM WILL DISPLAY OFF-CENTERLINE CHEMICAL EXPOSURE LEVELS."
TRACK_FIRST = "THIS PROGRAM INDICATES PLUME LOCATION AND TRAVEL."

START_UP = [
    (FIRST_PROMPT, " "),
    ("Are these correct? (Y/N)", "y"),
    ("***  PRESS SPACE BAR TO CONTINUE.  ***", " "),
    ("CHOICE ?", "2"),
    ("CHOICE (Y/N) ?", "y"),
    (INPUTS_PROMPT, " "),
]
TO_TITLE = START_UP + [(TITLE, None)]
TO_PROJ = START_UP + [(TITLE, " "), (METEO_FIRST, " "), ("** DEFAULT VALUES **", "y"), (PROJ_FIRST, None)]
# From ZQPROJ's beginning to its recalculate-or-stop, and on to ZQCROSS's and ZQTRACK's.
PROJ_TO_STOP = [(PROJ_FIRST, " "), ("1.  Design Basis Accidents", "1"), ("1.  AHF Transfer Break", "1"),
                ("AHF TRANSFER BREAK (ELEVATED RELEASE)", " "),
                ("OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES", " "),
                (OFFCL, "n"), (PLUME, "n"), (RECALC, None)]
PROJ_TO_CROSS = PROJ_TO_STOP[:5] + [(OFFCL, "y"), (CROSS_FIRST, None)]
CROSS_TO_STOP = [(CROSS_FIRST, " "), (ANYKEY, " "), (PLUME, "n"), (RECALC, None)]
CROSS_TO_TRACK = [(CROSS_FIRST, " "), (ANYKEY, " "), (PLUME, "y"), (TRACK_FIRST, None)]
TRACK_TO_STOP = [(TRACK_FIRST, " "), ("At what time did the release start or is expected to start?", "12:00\r"),
                 ("ELEVATED RELEASE PLUME LOCATION DISPLAY", F3),
                 ("***  Press The Space Bar Twice To Continue.  ***", " "),
                 ("***  Press The Space Bar Twice To Continue.  ***", " "), (RECALC, None)]

# The whole run through every program (the help from the meteorology summary, every topic's
# pages and the demonstration; four accidents; the field sampling; the manual form; the stop).
WHOLE = START_UP + [(TITLE, " "), (METEO_FIRST, " "), ("** DEFAULT VALUES **", F1)]
for topic, pages in ((1, 3), (2, 2), (3, 2), (4, 2), (5, 3), (6, 3)):
    WHOLE.append((HELP_MENU, str(topic)))
    WHOLE += [(NEXT, " ")] * (pages - 1) + [(LAST, " ")]
WHOLE += [(HELP_MENU, "7"), ("@DEMO", None), (HELP_MENU, " "), ("** DEFAULT VALUES **", "y")]
WHOLE += [(PROJ_FIRST, " "), ("1.  Design Basis Accidents", "1"), ("1.  AHF Transfer Break", "1"),
          ("AHF TRANSFER BREAK (ELEVATED RELEASE)", " "),
          ("OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES", " "),
          (OFFCL, "y"), (CROSS_FIRST, " "), (ANYKEY, " "), (PLUME, "y"), (TRACK_FIRST, " "),
          ("At what time did the release start or is expected to start?", "12:00\r"),
          ("ELEVATED RELEASE PLUME LOCATION DISPLAY", F2), ("@CHANGE", None),
          ("ELEVATED RELEASE PLUME LOCATION DISPLAY", F2), ("@CHANGE", None),
          ("ELEVATED RELEASE PLUME LOCATION DISPLAY", F3),
          ("***  Press The Space Bar Twice To Continue.  ***", " "),
          ("***  Press The Space Bar Twice To Continue.  ***", " "), (RECALC, "r")]
for n, name, level in ((2, "NH3 TRANSFER BREAK (ELEVATED RELEASE)", "ELEVATED"),
                       (3, "AHF CHEMICAL TANK RUPTURE (GROUND RELEASE)", "GROUND"),
                       (4, "NH3 CHEMICAL TANK RUPTURE (GROUND RELEASE)", "GROUND")):
    WHOLE += [(LOCATION, "3"), ("1.  AHF Transfer Break", str(n)), (name, " "),
              (f"OFFSITE DOSE PROJECTION FOR {level} RELEASE USING DEFAULT VALUES", " "),
              (OFFCL, "n"), (PLUME, "n"), (RECALC, "r")]
WHOLE += [(LOCATION, "4"), ("4.  Field Sampling", "4"), ("Do you have Field Sampling Team data?", "y"),
          ("TYPE  ?", "1"), ("Choose one of the following Offsite Monitoring methods.", "1"),
          ("PPM ?", "10\r"), ("DISTANCE ?", "1\r"), ("Is the duration of the release known?", "n"),
          ("INPUT TYPE ?", "2\r"), (ANYKEY, " "),
          ("OFFSITE DOSE PROJECTION FOR GROUND RELEASE USING FIELD DATA", " "),
          (OFFCL, "n"), (PLUME, "n"), (RECALC, "r")]
WHOLE += [(LOCATION, "4"), ("4.  Field Sampling", "2"), ("Other - Manual Parameter Input", "4"),
          ("MANUAL INPUT OF CHEMICAL RELEASE PARAMETERS", "Chlorine\r"), ("Chlorine", "-29\r"),
          ("-29", "1\r"), ("TLV-TWA LEVEL:   1", "10\r"), ("LEVEL:  10", "10\r"), ("(lb/sec):    10", "3\r"),
          ("STEL LEVEL:      3", "1\r"), ("Hours:  1", "30\r"), ("Minutes:         30", "70.9\r"),
          ("70.9", "CL2\r"), ("OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE", " "),
          (OFFCL, "n"), (PLUME, "n"), (RECALC, None)]
