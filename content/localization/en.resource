<?xml version="1.0" encoding="utf-8"?>
<resources>
  <resource name="en" type="text">
    <section name="common">
      <text id="EXIT_TITLE" text="Leave Orvalesca?"/>
      <text id="EXIT_TEXT_0" text="The spell is not finished yet."/>
      <text id="EXIT_TEXT_1" text="Your progress is kept"/>
      <text id="EXIT_TEXT_2" text="until you come back."/>
      <text id="expert" text="Old Master Orval"/>
      <text id="BUTTON_YES" text="Yes"/>
      <text id="BUTTON_NO" text="No"/>
      <text id="BUTTON_OK" text="Ok"/>
      <text id="BUTTON_PREVIOUS_PAGE" text="«"/>
      <text id="BUTTON_NEXT_PAGE" text="»"/>
      <text id="BUTTON_CANCEL" text="Cancel"/>
      <text id="BUTTON_DEFAULTS" text="Defaults"/>
      <text id="OPTIONS_TITLE" text="Options"/>
      <text id="OPTIONS_SOUND" text="Sounds"/>
      <text id="OPTIONS_MUSIC" text="Music"/>
      <text id="OPTIONS_FULL_SCREEN" text="Full screen"/>
      <text id="OPTIONS_RELAX_MODE" text="Relax mode"/>
      <text id="HELP_PAGE_1" text="Swap two chips to line up three of a colour."/>
      <text id="HELP_PAGE_2" text="Bring every key down to the bottom of the board."/>
      <text id="HELP_PAGE_3" text="Totems cast spells when their mana is full."/>
      <text id="icon_bomb_popup" text="Bomb: blasts the chips around a cell."/>
      <text id="icon_time_popup" text="Swap: trade any two chips."/>
      <text id="icon_explosion_popup" text="Explosion: clears a row and a column."/>
      <text id="icon_shuffle_popup" text="Reshuffle: deals the board anew."/>
      <text id="icon_discard_popup" text="Discard: removes every chip of a colour."/>
      <text id="good_combo" text="Good combo x"/>
      <text id="excellent_combo" text="Excellent combo x"/>
      <text id="perfect_combo" text="Perfect combo x"/>
      <text id="GAME_MENU_EXIT" text="Main menu"/>
      <text id="GAME_MENU_BACK" text="Back to game"/>
      <text id="GAME_MENU_HELP" text="Help"/>
      <text id="dialog_1_1" text="Mira: The stones are humming again; the spell is waking."/>
      <text id="dialog_1_2" text="The owl: Keep to the path of light and count the keys you find."/>
      <text id="dialog_1_3" text="Mira: I have waited long for someone to read this journal."/>
      <text id="dialog_1_keys_1" text="The owl: Every page you turn brings the valley back a little."/>
      <text id="dialog_1_keys_2" text="Mira: Listen: the river remembers the old words."/>
      <text id="dialog_2_1" text="Mira: Then I will go on, whatever waits behind the gate."/>
      <text id="dialog_2_2" text="The keeper: Gather the crystals before the sand runs out."/>
      <text id="dialog_2_3" text="Mira: The medals are the valley thanking you."/>
      <text id="dialog_2_4" text="The keeper: The stones are humming again; the spell is waking."/>
      <text id="dialog_3_1" text="The owl: Keep to the path of light and count the keys you find."/>
      <text id="dialog_3_2" text="Mira: I have waited long for someone to read this journal."/>
      <text id="dialog_4_1" text="The sage: Every page you turn brings the valley back a little."/>
      <text id="dialog_4_2" text="Mira: Listen: the river remembers the old words."/>
      <text id="dialog_4_3" text="The sage: Then I will go on, whatever waits behind the gate."/>
      <text id="dialog_5_1" text="The keeper: Gather the crystals before the sand runs out."/>
      <text id="dialog_5_2" text="The chief: The medals are the valley thanking you."/>
      <text id="dialog_5_3" text="Mira: The stones are humming again; the spell is waking."/>
      <text id="dialog_6_1" text="The sage: Keep to the path of light and count the keys you find."/>
      <text id="dialog_6_2" text="Mira: I have waited long for someone to read this journal."/>
      <text id="dialog_6_3" text="The owl: Every page you turn brings the valley back a little."/>
      <text id="dialog_6_4" text="Mira: Listen: the river remembers the old words."/>
      <text id="dialog_final_1" text="Mira: Then I will go on, whatever waits behind the gate."/>
      <text id="dialog_final_2" text="The sage: Gather the crystals before the sand runs out."/>
      <text id="dialog_final_3" text="The chief: The medals are the valley thanking you."/>
      <text id="dialog_shop_1" text="The keeper: The stones are humming again; the spell is waking."/>
      <text id="dialog_shop_2" text="Mira: Keep to the path of light and count the keys you find."/>
      <text id="dialog_66_1" text="The sage: I have waited long for someone to read this journal."/>
      <text id="dialog_66_2" text="Mira: Every page you turn brings the valley back a little."/>
      <text id="dialog_66_3" text="The owl: Listen: the river remembers the old words."/>
      <text id="dialog_b_minigame_0_1" text="The owl: Then I will go on, whatever waits behind the gate."/>
      <text id="dialog_b_minigame_0_2" text="Mira: Gather the crystals before the sand runs out."/>
      <text id="dialog_minigame_0_1" text="Mira: The medals are the valley thanking you."/>
      <text id="dialog_minigame_0_2" text="The owl: The stones are humming again; the spell is waking."/>
      <text id="dialog_b_minigame_1_1" text="The keeper: Keep to the path of light and count the keys you find."/>
      <text id="dialog_b_minigame_1_2" text="Mira: I have waited long for someone to read this journal."/>
      <text id="dialog_minigame_1_1" text="Mira: Every page you turn brings the valley back a little."/>
      <text id="dialog_minigame_1_2" text="The keeper: Listen: the river remembers the old words."/>
      <text id="dialog_b_minigame_2_1" text="The sage: Then I will go on, whatever waits behind the gate."/>
      <text id="dialog_b_minigame_2_2" text="Mira: Gather the crystals before the sand runs out."/>
      <text id="dialog_minigame_2_1" text="Mira: The medals are the valley thanking you."/>
      <text id="dialog_minigame_2_2" text="The sage: The stones are humming again; the spell is waking."/>
      <text id="dialog_b_minigame_3_1" text="The owl: Keep to the path of light and count the keys you find."/>
      <text id="dialog_b_minigame_3_2" text="Mira: I have waited long for someone to read this journal."/>
      <text id="dialog_minigame_3_1" text="Mira: Every page you turn brings the valley back a little."/>
      <text id="dialog_minigame_3_2" text="The owl: Listen: the river remembers the old words."/>
      <text id="dialog_b_minigame_4_1" text="The keeper: Then I will go on, whatever waits behind the gate."/>
      <text id="dialog_b_minigame_4_2" text="Mira: Gather the crystals before the sand runs out."/>
      <text id="dialog_minigame_4_1" text="Mira: The medals are the valley thanking you."/>
      <text id="dialog_minigame_4_2" text="The keeper: The stones are humming again; the spell is waking."/>
      <text id="level_1_1_title" text="The plain, page 1"/>
      <text id="level_1_1_date" text="3 March"/>
      <text id="level_1_1_desc" text="Day 1 at the plain: the keys lie deeper with every page."/>
      <text id="level_1_2_title" text="The plain, page 2"/>
      <text id="level_1_2_date" text="4 March"/>
      <text id="level_1_2_desc" text="Day 2 at the plain: the keys lie deeper with every page."/>
      <text id="level_1_3_title" text="The plain, page 3"/>
      <text id="level_1_3_date" text="5 March"/>
      <text id="level_1_3_desc" text="Day 3 at the plain: the keys lie deeper with every page."/>
      <text id="level_1_4_title" text="The plain, page 4"/>
      <text id="level_1_4_date" text="6 March"/>
      <text id="level_1_4_desc" text="Day 4 at the plain: the keys lie deeper with every page."/>
      <text id="level_2_1_title" text="The dam, page 1"/>
      <text id="level_2_1_date" text="3 April"/>
      <text id="level_2_1_desc" text="Day 1 at the dam: the keys lie deeper with every page."/>
      <text id="level_2_2_title" text="The dam, page 2"/>
      <text id="level_2_2_date" text="4 April"/>
      <text id="level_2_2_desc" text="Day 2 at the dam: the keys lie deeper with every page."/>
      <text id="level_2_3_title" text="The dam, page 3"/>
      <text id="level_2_3_date" text="5 April"/>
      <text id="level_2_3_desc" text="Day 3 at the dam: the keys lie deeper with every page."/>
      <text id="level_2_4_title" text="The dam, page 4"/>
      <text id="level_2_4_date" text="6 April"/>
      <text id="level_2_4_desc" text="Day 4 at the dam: the keys lie deeper with every page."/>
      <text id="level_2_5_title" text="The dam, page 5"/>
      <text id="level_2_5_date" text="7 April"/>
      <text id="level_2_5_desc" text="Day 5 at the dam: the keys lie deeper with every page."/>
      <text id="level_2_6_title" text="The dam, page 6"/>
      <text id="level_2_6_date" text="8 April"/>
      <text id="level_2_6_desc" text="Day 6 at the dam: the keys lie deeper with every page."/>
      <text id="level_3_1_title" text="The great tree, page 1"/>
      <text id="level_3_1_date" text="3 May"/>
      <text id="level_3_1_desc" text="Day 1 at the great tree: the keys lie deeper with every page."/>
      <text id="level_3_2_title" text="The great tree, page 2"/>
      <text id="level_3_2_date" text="4 May"/>
      <text id="level_3_2_desc" text="Day 2 at the great tree: the keys lie deeper with every page."/>
      <text id="level_3_3_title" text="The great tree, page 3"/>
      <text id="level_3_3_date" text="5 May"/>
      <text id="level_3_3_desc" text="Day 3 at the great tree: the keys lie deeper with every page."/>
      <text id="level_3_4_title" text="The great tree, page 4"/>
      <text id="level_3_4_date" text="6 May"/>
      <text id="level_3_4_desc" text="Day 4 at the great tree: the keys lie deeper with every page."/>
      <text id="level_3_5_title" text="The great tree, page 5"/>
      <text id="level_3_5_date" text="7 May"/>
      <text id="level_3_5_desc" text="Day 5 at the great tree: the keys lie deeper with every page."/>
      <text id="level_3_6_title" text="The great tree, page 6"/>
      <text id="level_3_6_date" text="8 May"/>
      <text id="level_3_6_desc" text="Day 6 at the great tree: the keys lie deeper with every page."/>
      <text id="level_3_7_title" text="The great tree, page 7"/>
      <text id="level_3_7_date" text="9 May"/>
      <text id="level_3_7_desc" text="Day 7 at the great tree: the keys lie deeper with every page."/>
      <text id="level_3_8_title" text="The great tree, page 8"/>
      <text id="level_3_8_date" text="10 May"/>
      <text id="level_3_8_desc" text="Day 8 at the great tree: the keys lie deeper with every page."/>
      <text id="level_3_9_title" text="The great tree, page 9"/>
      <text id="level_3_9_date" text="11 May"/>
      <text id="level_3_9_desc" text="Day 9 at the great tree: the keys lie deeper with every page."/>
      <text id="level_4_1_title" text="The gate, page 1"/>
      <text id="level_4_1_date" text="3 June"/>
      <text id="level_4_1_desc" text="Day 1 at the gate: the keys lie deeper with every page."/>
      <text id="level_4_2_title" text="The gate, page 2"/>
      <text id="level_4_2_date" text="4 June"/>
      <text id="level_4_2_desc" text="Day 2 at the gate: the keys lie deeper with every page."/>
      <text id="level_4_3_title" text="The gate, page 3"/>
      <text id="level_4_3_date" text="5 June"/>
      <text id="level_4_3_desc" text="Day 3 at the gate: the keys lie deeper with every page."/>
      <text id="level_4_4_title" text="The gate, page 4"/>
      <text id="level_4_4_date" text="6 June"/>
      <text id="level_4_4_desc" text="Day 4 at the gate: the keys lie deeper with every page."/>
      <text id="level_4_5_title" text="The gate, page 5"/>
      <text id="level_4_5_date" text="7 June"/>
      <text id="level_4_5_desc" text="Day 5 at the gate: the keys lie deeper with every page."/>
      <text id="level_4_6_title" text="The gate, page 6"/>
      <text id="level_4_6_date" text="8 June"/>
      <text id="level_4_6_desc" text="Day 6 at the gate: the keys lie deeper with every page."/>
      <text id="level_4_7_title" text="The gate, page 7"/>
      <text id="level_4_7_date" text="9 June"/>
      <text id="level_4_7_desc" text="Day 7 at the gate: the keys lie deeper with every page."/>
      <text id="level_4_8_title" text="The gate, page 8"/>
      <text id="level_4_8_date" text="10 June"/>
      <text id="level_4_8_desc" text="Day 8 at the gate: the keys lie deeper with every page."/>
      <text id="level_4_9_title" text="The gate, page 9"/>
      <text id="level_4_9_date" text="11 June"/>
      <text id="level_4_9_desc" text="Day 9 at the gate: the keys lie deeper with every page."/>
      <text id="level_5_1_title" text="The temple, page 1"/>
      <text id="level_5_1_date" text="3 July"/>
      <text id="level_5_1_desc" text="Day 1 at the temple: the keys lie deeper with every page."/>
      <text id="level_5_2_title" text="The temple, page 2"/>
      <text id="level_5_2_date" text="4 July"/>
      <text id="level_5_2_desc" text="Day 2 at the temple: the keys lie deeper with every page."/>
      <text id="level_5_3_title" text="The temple, page 3"/>
      <text id="level_5_3_date" text="5 July"/>
      <text id="level_5_3_desc" text="Day 3 at the temple: the keys lie deeper with every page."/>
      <text id="level_5_4_title" text="The temple, page 4"/>
      <text id="level_5_4_date" text="6 July"/>
      <text id="level_5_4_desc" text="Day 4 at the temple: the keys lie deeper with every page."/>
      <text id="level_5_5_title" text="The temple, page 5"/>
      <text id="level_5_5_date" text="7 July"/>
      <text id="level_5_5_desc" text="Day 5 at the temple: the keys lie deeper with every page."/>
      <text id="level_5_6_title" text="The temple, page 6"/>
      <text id="level_5_6_date" text="8 July"/>
      <text id="level_5_6_desc" text="Day 6 at the temple: the keys lie deeper with every page."/>
      <text id="level_5_7_title" text="The temple, page 7"/>
      <text id="level_5_7_date" text="9 July"/>
      <text id="level_5_7_desc" text="Day 7 at the temple: the keys lie deeper with every page."/>
      <text id="level_5_8_title" text="The temple, page 8"/>
      <text id="level_5_8_date" text="10 July"/>
      <text id="level_5_8_desc" text="Day 8 at the temple: the keys lie deeper with every page."/>
      <text id="level_5_9_title" text="The temple, page 9"/>
      <text id="level_5_9_date" text="11 July"/>
      <text id="level_5_9_desc" text="Day 9 at the temple: the keys lie deeper with every page."/>
      <text id="level_5_10_title" text="The temple, page 10"/>
      <text id="level_5_10_date" text="12 July"/>
      <text id="level_5_10_desc" text="Day 10 at the temple: the keys lie deeper with every page."/>
      <text id="level_5_11_title" text="The temple, page 11"/>
      <text id="level_5_11_date" text="13 July"/>
      <text id="level_5_11_desc" text="Day 11 at the temple: the keys lie deeper with every page."/>
      <text id="level_5_12_title" text="The temple, page 12"/>
      <text id="level_5_12_date" text="14 July"/>
      <text id="level_5_12_desc" text="Day 12 at the temple: the keys lie deeper with every page."/>
      <text id="level_5_13_title" text="The temple, page 13"/>
      <text id="level_5_13_date" text="15 July"/>
      <text id="level_5_13_desc" text="Day 13 at the temple: the keys lie deeper with every page."/>
      <text id="level_6_1_title" text="The centre, page 1"/>
      <text id="level_6_1_date" text="3 August"/>
      <text id="level_6_1_desc" text="Day 1 at the centre: the keys lie deeper with every page."/>
      <text id="level_6_2_title" text="The centre, page 2"/>
      <text id="level_6_2_date" text="4 August"/>
      <text id="level_6_2_desc" text="Day 2 at the centre: the keys lie deeper with every page."/>
      <text id="level_6_3_title" text="The centre, page 3"/>
      <text id="level_6_3_date" text="5 August"/>
      <text id="level_6_3_desc" text="Day 3 at the centre: the keys lie deeper with every page."/>
      <text id="level_6_4_title" text="The centre, page 4"/>
      <text id="level_6_4_date" text="6 August"/>
      <text id="level_6_4_desc" text="Day 4 at the centre: the keys lie deeper with every page."/>
      <text id="level_6_5_title" text="The centre, page 5"/>
      <text id="level_6_5_date" text="7 August"/>
      <text id="level_6_5_desc" text="Day 5 at the centre: the keys lie deeper with every page."/>
      <text id="level_6_6_title" text="The centre, page 6"/>
      <text id="level_6_6_date" text="8 August"/>
      <text id="level_6_6_desc" text="Day 6 at the centre: the keys lie deeper with every page."/>
      <text id="level_6_7_title" text="The centre, page 7"/>
      <text id="level_6_7_date" text="9 August"/>
      <text id="level_6_7_desc" text="Day 7 at the centre: the keys lie deeper with every page."/>
      <text id="level_6_8_title" text="The centre, page 8"/>
      <text id="level_6_8_date" text="10 August"/>
      <text id="level_6_8_desc" text="Day 8 at the centre: the keys lie deeper with every page."/>
      <text id="level_6_9_title" text="The centre, page 9"/>
      <text id="level_6_9_date" text="11 August"/>
      <text id="level_6_9_desc" text="Day 9 at the centre: the keys lie deeper with every page."/>
      <text id="level_6_10_title" text="The centre, page 10"/>
      <text id="level_6_10_date" text="12 August"/>
      <text id="level_6_10_desc" text="Day 10 at the centre: the keys lie deeper with every page."/>
      <text id="level_6_11_title" text="The centre, page 11"/>
      <text id="level_6_11_date" text="13 August"/>
      <text id="level_6_11_desc" text="Day 11 at the centre: the keys lie deeper with every page."/>
      <text id="level_6_12_title" text="The centre, page 12"/>
      <text id="level_6_12_date" text="14 August"/>
      <text id="level_6_12_desc" text="Day 12 at the centre: the keys lie deeper with every page."/>
      <text id="level_6_13_title" text="The centre, page 13"/>
      <text id="level_6_13_date" text="15 August"/>
      <text id="level_6_13_desc" text="Day 13 at the centre: the keys lie deeper with every page."/>
      <text id="level_6_14_title" text="The centre, page 14"/>
      <text id="level_6_14_date" text="16 August"/>
      <text id="level_6_14_desc" text="Day 14 at the centre: the keys lie deeper with every page."/>
      <text id="newspaper_date_0" text="Valley Herald, 1 March"/>
      <text id="newspaper_date_1" text="Valley Herald, 2 April"/>
      <text id="newspaper_date_2" text="Valley Herald, 3 May"/>
      <text id="newspaper_date_3" text="Valley Herald, 4 June"/>
      <text id="newspaper_date_4" text="Valley Herald, 5 July"/>
      <text id="newspaper_date_5" text="Valley Herald, 6 August"/>
      <text id="BUTTON_SKIP" text="Skip"/>
      <text id="HIT_MOUSE_BUTTON_TO_CONTINUE" text="Click to continue"/>
      <text id="NO_MORE_MOVES" text="No more moves! The board is shuffled."/>
      <text id="minigame_0_help" text="Click two tiles to swap them. Bring every tile to its home."/>
      <text id="minigame_1_help" text="Each button turns three chips. Put every chip on its own mark."/>
      <text id="minigame_2_help" text="Remember the three pictures, then click those three icons."/>
      <text id="minigame_3_help" text="Slide the bars out of the way and bring the red bar to the right."/>
      <text id="minigame_4_help" text="Drag every piece into its place on the board."/>
      <text id="minigame_complete" text="Well done!"/>
      <text id="crystals_popup" text="More crystals light up on the board."/>
      <text id="scroll_popup" text="Opens totem slots."/>
      <text id="coins_popup" text="More coins drop from chips."/>
      <text id="mana_popup" text="Mana fills faster."/>
      <text id="clock_popup" text="More time for each level."/>
      <text id="linear_explosion_popup" text="Stronger line bombs."/>
      <text id="point_explosion_popup" text="Stronger simple bombs."/>
      <text id="color_discard_popup" text="Stronger colour bombs."/>
      <text id="totem_time_popup" text="Trade any two chips."/>
      <text id="totem_shuffle_popup" text="Deal the board anew."/>
      <text id="totem_discard_popup" text="Remove a colour."/>
      <text id="totem_explosion_popup" text="Clear a row and a column."/>
      <text id="totem_bomb_popup" text="Blast a cell's surroundings."/>
      <text id="totem_delete_popup" text="Click to take the totem out of the slot."/>
      <text id="upgrade_button" text="Upgrade"/>
      <text id="buy_button" text="Buy"/>
      <text id="hint_18_title" text="Leave a totem behind?"/>
      <text id="hint_18" text="You own a totem that is not in a slot. Play anyway?"/>
      <text id="MAIN_MENU_START" text="Play"/>
      <text id="MAIN_MENU_PROFILES" text="Players"/>
      <text id="MAIN_MENU_OPTIONS" text="Options"/>
      <text id="MAIN_MENU_RECORDS" text="Records"/>
      <text id="MAIN_MENU_HELP" text="Help"/>
      <text id="MAIN_MENU_EXIT" text="Exit"/>
      <text id="profile_welcome" text="Welcome,"/>
      <text id="NEW_PROFILE_TITLE" text="New player"/>
      <text id="RENAME_PROFILE_TITLE" text="Change the name"/>
      <text id="ENTER_YOUR_NAME" text="Enter your name:"/>
      <text id="DELETE_PROFILE_TITLE" text="Delete the player?"/>
      <text id="DELETE_PROFILE_TEXT_0" text="All progress will be lost."/>
      <text id="DELETE_PROFILE_TEXT_1" text="Delete"/>
      <text id="DELETE_PROFILE_TEXT_3" text="?"/>
      <text id="PROFILE_NAME_CONFLICT_TITLE" text="The name is taken"/>
      <text id="PROFILE_NAME_CONFLICT_TEXT_0" text="A player of that name"/>
      <text id="PROFILE_NAME_CONFLICT_TEXT_1" text="is already here."/>
      <text id="PROFILE_NAME_CONFLICT_TEXT_2" text="Please choose another."/>
      <text id="profile_name_invalid_title" text="The name cannot be used"/>
      <text id="profile_name_invalid_text" text="Names are kept short and hold letters, digits and signs only."/>
      <text id="new_record_title" text="A new record!"/>
      <text id="new_record_text" text="Your name has entered the top ten."/>
      <text id="RECORDS_TITLE" text="Records"/>
      <text id="PROFILES_TITLE" text="Players"/>
      <text id="PROFILES_NEW" text="New"/>
      <text id="PROFILES_RENAME" text="Rename"/>
      <text id="PROFILES_DELETE" text="Delete"/>
      <text id="PROFILES_BACK" text="Back"/>
      <text id="CREDITS_0" text="Spell of Orvalesca"/>
      <text id="CREDITS_1" text="Made by the Halvernox Play team"/>
      <text id="CREDITS_2" text="Thank you for playing"/>
      <text id="LEVEL_COMPLETE" text="Level complete!"/>
      <text id="TIME_IS_UP" text="Time is up!"/>
      <text id="CLICK_HERE" text="Click here"/>
      <text id="hint_0" text="Swap two neighbouring chips to line up three of a colour."/>
      <text id="hint_1" text="Bring the keys down: a key scored in a row flies to the panel."/>
      <text id="hint_2" text="The clock: finish before the sand runs out for a better medal."/>
      <text id="hint_3" text="Your score and the keys still to collect."/>
      <text id="hint_4" text="That swap makes no row of three, so the chips go back."/>
      <text id="hint_5" text="A totem is ready: click it, then the board, to cast its spell."/>
      <text id="hint_6" text="Rows of four or more leave stronger chips behind."/>
      <text id="hint_7" text="Cascades score more the longer they run."/>
      <text id="hint_8" text="Ice: score the chip once to break it free."/>
      <text id="hint_9" text="Stone does not match; clear the chips around it."/>
      <text id="hint_10" text="A tough chip needs two rows to break."/>
      <text id="hint_11" text="No moves are left: the board is dealt anew."/>
      <text id="hint_12" text="Buy goods here with the coins you collect."/>
      <text id="hint_13" text="An upgrade makes your bombs stronger."/>
      <text id="hint_14" text="Put a totem into a slot to take it into play."/>
      <text id="hint_15" text="Bonuses help you in every level."/>
      <text id="hint_16" text="Each slot holds one totem."/>
      <text id="hint_17" text="Leave the shop to start the level."/>
      <text id="hint_19" text="The bookmarks lead to the levels you have opened."/>
      <text id="hint_20" text="Fill the mana flask to wake a totem."/>
      <text id="hint_21" text="New goods are waiting in the shop."/>
      <text id="gold_bonus" text="Gold medal! Its coins are yours."/>
      <text id="silver_bonus" text="Silver medal! Its coins are yours."/>
      <text id="bronze_bonus" text="Bronze medal! Its coins are yours."/>
      <text id="no_bonus" text="No new medal this time."/>
      <text id="RESULT_YOUR_TIME" text="Your time"/>
      <text id="RESULT_LEVEL_SCORE" text="Level score"/>
      <text id="RESULT_TIME_BONUS" text="Time bonus"/>
      <text id="RESULT_MANA_BONUS" text="Mana bonus"/>
      <text id="RESULT_COINS" text="Coins"/>
      <text id="RESULT_BEST_SCORE" text="Best score"/>
      <text id="RESULT_BEST_TIME" text="Best time"/>
    </section>
    <section name="trophy_help">
      <text id="inactive_0" text="Not won yet: Win levels without spells."/>
      <text id="inactive_0_title" text="Pure Skill"/>
      <text id="inactive_1" text="Not won yet: Win many levels."/>
      <text id="inactive_1_title" text="Traveller"/>
      <text id="inactive_2" text="Not won yet: Chain long combos."/>
      <text id="inactive_2_title" text="Combo Master"/>
      <text id="inactive_3" text="Not won yet: Gather a great score."/>
      <text id="inactive_3_title" text="High Scorer"/>
      <text id="inactive_4" text="Not won yet: Set a record."/>
      <text id="inactive_4_title" text="Record Breaker"/>
      <text id="inactive_5" text="Not won yet: Be lucky."/>
      <text id="inactive_5_title" text="Lucky Hand"/>
      <text id="inactive_6" text="Not won yet: Win again and again."/>
      <text id="inactive_6_title" text="Champion"/>
      <text id="inactive_7" text="Not won yet: Collect coins."/>
      <text id="inactive_7_title" text="Treasurer"/>
      <text id="inactive_8" text="Not won yet: Finish every stage."/>
      <text id="inactive_8_title" text="Completionist"/>
      <text id="inactive_9" text="Not won yet: Fill the mana flask."/>
      <text id="inactive_9_title" text="Mana Keeper"/>
      <text id="bronze_0" text="Bronze: Win levels without spells."/>
      <text id="bronze_0_title" text="Pure Skill"/>
      <text id="bronze_1" text="Bronze: Win many levels."/>
      <text id="bronze_1_title" text="Traveller"/>
      <text id="bronze_2" text="Bronze: Chain long combos."/>
      <text id="bronze_2_title" text="Combo Master"/>
      <text id="bronze_3" text="Bronze: Gather a great score."/>
      <text id="bronze_3_title" text="High Scorer"/>
      <text id="bronze_4" text="Bronze: Set a record."/>
      <text id="bronze_4_title" text="Record Breaker"/>
      <text id="bronze_5" text="Bronze: Be lucky."/>
      <text id="bronze_5_title" text="Lucky Hand"/>
      <text id="bronze_6" text="Bronze: Win again and again."/>
      <text id="bronze_6_title" text="Champion"/>
      <text id="bronze_7" text="Bronze: Collect coins."/>
      <text id="bronze_7_title" text="Treasurer"/>
      <text id="bronze_8" text="Bronze: Finish every stage."/>
      <text id="bronze_8_title" text="Completionist"/>
      <text id="bronze_9" text="Bronze: Fill the mana flask."/>
      <text id="bronze_9_title" text="Mana Keeper"/>
      <text id="silver_0" text="Silver: Win levels without spells."/>
      <text id="silver_0_title" text="Pure Skill"/>
      <text id="silver_1" text="Silver: Win many levels."/>
      <text id="silver_1_title" text="Traveller"/>
      <text id="silver_2" text="Silver: Chain long combos."/>
      <text id="silver_2_title" text="Combo Master"/>
      <text id="silver_3" text="Silver: Gather a great score."/>
      <text id="silver_3_title" text="High Scorer"/>
      <text id="silver_4" text="Silver: Set a record."/>
      <text id="silver_4_title" text="Record Breaker"/>
      <text id="silver_5" text="Silver: Be lucky."/>
      <text id="silver_5_title" text="Lucky Hand"/>
      <text id="silver_6" text="Silver: Win again and again."/>
      <text id="silver_6_title" text="Champion"/>
      <text id="silver_7" text="Silver: Collect coins."/>
      <text id="silver_7_title" text="Treasurer"/>
      <text id="silver_8" text="Silver: Finish every stage."/>
      <text id="silver_8_title" text="Completionist"/>
      <text id="silver_9" text="Silver: Fill the mana flask."/>
      <text id="silver_9_title" text="Mana Keeper"/>
      <text id="gold_0" text="Gold: Win levels without spells."/>
      <text id="gold_0_title" text="Pure Skill"/>
      <text id="gold_1" text="Gold: Win many levels."/>
      <text id="gold_1_title" text="Traveller"/>
      <text id="gold_2" text="Gold: Chain long combos."/>
      <text id="gold_2_title" text="Combo Master"/>
      <text id="gold_3" text="Gold: Gather a great score."/>
      <text id="gold_3_title" text="High Scorer"/>
      <text id="gold_4" text="Gold: Set a record."/>
      <text id="gold_4_title" text="Record Breaker"/>
      <text id="gold_5" text="Gold: Be lucky."/>
      <text id="gold_5_title" text="Lucky Hand"/>
      <text id="gold_6" text="Gold: Win again and again."/>
      <text id="gold_6_title" text="Champion"/>
      <text id="gold_7" text="Gold: Collect coins."/>
      <text id="gold_7_title" text="Treasurer"/>
      <text id="gold_8" text="Gold: Finish every stage."/>
      <text id="gold_8_title" text="Completionist"/>
      <text id="gold_9" text="Gold: Fill the mana flask."/>
      <text id="gold_9_title" text="Mana Keeper"/>
    </section>
    <section name="shop_help">
      <text id="crystals_title" text="Crystals"/>
      <text id="crystals" text="Raises how often crystals appear."/>
      <text id="scroll_title" text="Scroll"/>
      <text id="scroll" text="Each level of the scroll opens one more totem slot, up to three."/>
      <text id="coins_title" text="Coins"/>
      <text id="coins" text="Chips drop coins more often."/>
      <text id="mana_title" text="Mana"/>
      <text id="mana" text="Every match pours more mana into the flask."/>
      <text id="clock_title" text="Clock"/>
      <text id="clock" text="Adds seconds to every level's time."/>
      <text id="linear_explosion_title" text="Linear Explosion"/>
      <text id="linear_explosion" text="Line bombs reach further along their row and column."/>
      <text id="point_explosion_title" text="Point Explosion"/>
      <text id="point_explosion" text="Simple bombs blast a wider ring of chips."/>
      <text id="color_discard_title" text="Colour Discard"/>
      <text id="color_discard" text="Colour bombs take more chips of their colour."/>
      <text id="totem_time_title" text="Swap Totem"/>
      <text id="totem_time" text="Cast it to swap two chips that are not neighbours."/>
      <text id="totem_shuffle_title" text="Reshuffle Totem"/>
      <text id="totem_shuffle" text="Cast it to shuffle every chip on the board."/>
      <text id="totem_discard_title" text="Discard Totem"/>
      <text id="totem_discard" text="Cast it to remove every chip of one colour."/>
      <text id="totem_explosion_title" text="Explosion Totem"/>
      <text id="totem_explosion" text="Cast it on a cell to clear its row and its column."/>
      <text id="totem_bomb_title" text="Bomb Totem"/>
      <text id="totem_bomb" text="Cast it to blast the chips around a cell, ice and all."/>
    </section>
  </resource>
</resources>
