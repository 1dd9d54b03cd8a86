"""The Python tools around prisoner: the sweep driver and the chart maker."""
