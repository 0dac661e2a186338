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
      <text id="HIT_MOUSE_BUTTON_TO_CONTINUE" text="Click to continue"/>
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
      <text id="hint_18" text="Medals bring coins: the faster, the more."/>
      <text id="hint_19" text="The bookmarks lead to the levels you have opened."/>
      <text id="hint_20" text="Fill the mana flask to wake a totem."/>
      <text id="hint_21" text="New goods are waiting in the shop."/>
      <text id="minigame_0_help" text="Collect the pieces before time runs out."/>
      <text id="minigame_1_help" text="Turn the chips until every one shows the same face."/>
      <text id="minigame_2_help" text="Remember the pictures and find their pairs."/>
      <text id="minigame_3_help" text="Set the rings so the lock opens."/>
      <text id="minigame_4_help" text="Put the picture back together."/>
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
  </resource>
</resources>
